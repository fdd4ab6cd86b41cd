/*
 * Picks the topic jumps out of a macro text. ParseJumps has SplitMacros cut the text up, and
 * ParseJump checks each macro's name and closing parenthesis before QuotedArguments takes out its
 * strings. A macro that fails a check is dropped, and those after it are still read.
 */
#include "platform/winhelp/help_macros.h"

#include "common/text_order.h"

#include <optional>

namespace {

// The macros of a text: split at ';' outside quotes, blanks trimmed.
std::vector<std::string_view> SplitMacros(std::string_view text) {
    std::vector<std::string_view> macros;
    bool quoted = false;
    std::size_t start = 0;
    // Goes one step past the end, so that the last macro is taken without a ';' after it. An empty
    // text gives one empty macro, which ParseJump turns down.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '"')
            quoted = !quoted;
        if (i == text.size() || (text[i] == ';' && !quoted)) {
            std::string_view macro = text.substr(start, i - start);
            while (!macro.empty() && macro.front() == ' ')
                macro.remove_prefix(1);
            while (!macro.empty() && macro.back() == ' ')
                macro.remove_suffix(1);
            macros.push_back(macro);
            start = i + 1;
        }
    }
    return macros;
}

// The quoted arguments of name(...): exactly the text between each pair of
// double quotes, with only blanks and commas between them.
std::optional<std::vector<std::string>> QuotedArguments(std::string_view arguments) {
    std::vector<std::string> values;
    std::size_t i = 0;
    while (i < arguments.size()) {
        const char c = arguments[i];
        // Commas are skipped just as blanks are, so only the number of quoted strings counts, not
        // what separates them.
        if (c == ' ' || c == ',') {
            ++i;
            continue;
        }
        if (c != '"')
            return std::nullopt;
        const std::size_t end = arguments.find('"', i + 1);
        if (end == std::string_view::npos)
            return std::nullopt;
        values.emplace_back(arguments.substr(i + 1, end - i - 1));
        i = end + 1;
    }
    return values;
}

std::optional<HelpJump> ParseJump(std::string_view macro) {
    const std::size_t open = macro.find('(');
    // A macro found holds its '(', so it is not empty.
    if (open == std::string_view::npos || macro.back() != ')')
        return std::nullopt;
    std::string_view name = macro.substr(0, open);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    if (CompareText(name, "JumpID") != 0 && CompareText(name, "JI") != 0)
        return std::nullopt;
    // Leaves out both parentheses. In JI("","intro"), 14 characters with the '(' at 2, it takes 10
    // characters from 3 on: "","intro". The ')' comes after the '(', so the length cannot fall
    // below zero.
    const auto arguments = QuotedArguments(macro.substr(open + 1, macro.size() - open - 2));
    if (!arguments || arguments->size() != 2)
        return std::nullopt;
    return HelpJump{(*arguments)[0], (*arguments)[1]};
}

} // namespace

std::vector<HelpJump> ParseJumps(std::string_view macros) {
    std::vector<HelpJump> jumps;
    for (std::string_view macro : SplitMacros(macros))
        if (auto jump = ParseJump(macro))
            jumps.push_back(std::move(*jump));
    return jumps;
}
