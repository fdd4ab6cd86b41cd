#pragma once
// Program Manager's command language: one or more bracketed commands, each a
// name and an optional parenthesised, comma-separated parameter list, e.g.
//   [CreateGroup(Games)][AddItem("c:\games\go.exe", Go, , , , , c:\games)]
// Several commands may also share one bracket pair. Text in double quotes
// may hold commas, brackets and parentheses; blanks around parameters are
// dropped. Parameters are kept as written, quotes included, since a command
// line needs its quotes to tell its program from its arguments; Unquoted
// gives a name's text.

#include <string>
#include <string_view>
#include <vector>

namespace progman {

struct Command {
    std::string name; // as written; compared without regard to case
    std::vector<std::string> parameters;
    bool operator==(const Command&) const = default;
};

struct ParsedCommands {
    std::vector<Command> commands; // those before the first text that does not parse
    bool complete = true;          // false when such text was met
};

ParsedCommands ParseCommands(std::string_view text);

// A parameter that is one quoted text, without its quotes; any other as it is.
std::string Unquoted(std::string_view parameter);

} // namespace progman
