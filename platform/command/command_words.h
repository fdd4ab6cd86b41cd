#pragma once
// Splitting a command line the way the interpreter reads it: words are
// separated by blanks and tabs, and a double-quoted stretch belongs to one
// word without its quotes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command {

// Drops leading blanks and tabs.
std::string_view TrimLeft(std::string_view text);

// Takes the first word off the front of rest and returns it without quotes;
// rest keeps what follows. An empty result means rest held no more words.
std::string TakeWord(std::string_view& rest);

// The command line that TakeWord splits back into these words: blanks between
// them, and a word that holds a blank or a tab, or is empty, in double quotes.
std::string JoinWords(const std::vector<std::string>& words);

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
