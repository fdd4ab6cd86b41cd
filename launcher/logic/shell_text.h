#pragma once
// Text between the catalogue and a shell: the shell's UTF-8 becomes the
// catalogue's Windows-1252 bytes only when every character has a byte
// there, since a character turned into "?" would silently change an entry.

#include "launcher/logic/record_line.h"

#include <array>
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

// The kind of an entry as every command shows it: "DOS" or "Windows".
std::string_view KindText(EntryKind kind);

// A text (UTF-8) as one field of a tab-separated line. The bytes that would
// break the line or its reading back, a tab, a line break and the escape's
// own percent sign, are percent-encoded (%09, %0A, %0D, %25); every other
// byte stays, backslashes of Windows paths included.
void AppendTableField(std::string& out, std::string_view utf8);

// One record line as a shell shows it: its kind and its three texts in
// UTF-8, the name without the Windows marker.
struct ShownEntry {
    EntryKind kind;
    std::string_view name;
    std::string_view run;
    std::string_view setup;
};

// Makes the shown form of record line after record line in the same three
// buffers, so that a listing of any length makes no string per entry. An
// entry's texts stay valid until the next one is made, and while the record
// line does: a text that needs no conversion is shown from the line itself.
class ShownEntries {
  public:
    ShownEntry Of(std::string_view recordLine);

  private:
    std::array<std::string, 3> texts_;
};

// kind, name, RUN file and SETUP file, each a table field, separated by
// tabs and ended by a line feed.
void AppendTableLine(std::string& out, const ShownEntry& entry);
