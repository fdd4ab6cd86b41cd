#pragma once
// Splitting a command line the way the interpreter reads it: words are
// separated by blanks and tabs, and a double-quoted stretch belongs to one
// word without its quotes.

#include <optional>
#include <string>
#include <string_view>

namespace command {

// Drops leading blanks and tabs.
std::string_view TrimLeft(std::string_view text);

// Takes the first word off the front of rest and returns it without quotes;
// rest keeps what follows. An empty result means rest held no more words.
std::string TakeWord(std::string_view& rest);

// True when two words are equal without regard to ASCII case.
bool SameWord(std::string_view left, std::string_view right);

// A command line with its output redirection taken out.
struct Redirected {
    std::string command; // the line without the redirection
    std::string target;  // the file after '>' (empty: none)
};
// Finds a '>' outside quotes and the word after it.
Redirected TakeRedirection(std::string_view line);

} // namespace command
