#pragma once
// A topic's text reduced to the markup a help file may hold, and checked
// against the limits of what the engine shows.
//
// Kept are the tags h1-h3, p, br, b, i, u, tt, ul, ol, li, table, tr, td,
// th and a. Of their attributes only a link's href to a topic ("#id") and a
// table's border, cellpadding and cellspacing (small numbers) are kept.
// Every other tag is dropped with all its attributes, so nothing in a help
// file can name a picture, a style sheet or any other file to be loaded; the
// text of <style>, <script>, <head> and <title> goes with its tag. Comments
// are dropped, and a '<' that opens no tag is kept as text.
//
// Rich text costs far more to lay out the deeper its tables are nested, and
// a very deep nesting of anything exhausts the stack; so a topic may hold at
// most kMaxNesting elements open at once, of them at most kMaxTableNesting
// tables, and at most kMaxTopicBytes of text.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// A help file beyond what the engine shows; the message says what is over.
class HelpFileTooComplex : public std::runtime_error {
  public:
    explicit HelpFileTooComplex(const std::string& reason) : std::runtime_error(reason) {}
};

inline constexpr std::size_t kMaxTopicBytes = 256 * 1024;
inline constexpr std::size_t kMaxNesting = 32;
inline constexpr std::size_t kMaxTableNesting = 4;

// The topic's text with only the markup above; raises HelpFileTooComplex
// when the text is over a limit.
std::string CleanTopicMarkup(std::string_view text);
