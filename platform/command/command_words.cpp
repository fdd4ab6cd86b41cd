/*
 * Cuts command lines into words and joins words into lines, treating only ASCII letters as having
 * case, whatever the locale. JoinWords must quote whatever TakeWord would split. TakeRedirection
 * follows quotes as TakeWord does, so a '>' in a quoted name stays in the name.
 */
#include "platform/command/command_words.h"

#include <algorithm>

namespace command {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string TakeWord(std::string_view& rest) {
    rest = TrimLeft(rest);
    std::string word;
    bool quoted = false;
    std::size_t at = 0;
    for (; at < rest.size(); ++at) {
        const char c = rest[at];
        // A quote may open in mid-word: c:\"my dir"\a.txt gives c:\my dir\a.txt. An unclosed one
        // runs to the end of the line.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && IsBlank(c))
            break;
        else
            word += c;
    }
    rest.remove_prefix(at);
    return word;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty())
            line += ' ';
        const bool quoted = word.empty() || std::ranges::any_of(word, IsBlank);
        line += quoted ? '"' + word + '"' : word;
    }
    return line;
}

bool SameWord(std::string_view left, std::string_view right) {
    // Lengths must match too, so "del" does not equal "deltree".
    return std::ranges::equal(left, right,
                              [](char l, char r) { return LowerAscii(l) == LowerAscii(r); });
}

Redirected TakeRedirection(std::string_view line) {
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '"')
            quoted = !quoted;
        if (quoted || line[at] != '>')
            continue;
        std::string_view after = line.substr(at + 1);
        Redirected result;
        result.target = TakeWord(after);
        // Text after the target is kept: "echo hi >nul there" leaves both "hi" and "there" for
        // echo.
        result.command = std::string(line.substr(0, at)) + std::string(after);
        return result;
    }
    return {std::string(line), {}};
}

} // namespace command
