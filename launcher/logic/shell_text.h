#pragma once
// Text between the catalogue and a shell: the shell's UTF-8 becomes the
// catalogue's Windows-1252 bytes only when every character has a byte
// there, since a character turned into "?" would silently change an entry.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Where a text cannot become Windows-1252: the byte offset of the first
// character that has no Windows-1252 byte (or of the first byte that is not
// valid UTF-8).
struct Unconvertible {
    std::size_t offset;
    std::size_t length; // of that character's bytes
};

// The Windows-1252 bytes of a UTF-8 text, or where it cannot be converted.
struct ExactAnsi {
    std::string text;
    std::optional<Unconvertible> failure;
};
ExactAnsi ToExactAnsi(std::string_view utf8);

// The text as a JSON string, quotes included: UTF-8 as it is, the quote,
// the backslash and the control characters escaped.
void AppendJsonString(std::string& out, std::string_view utf8);
