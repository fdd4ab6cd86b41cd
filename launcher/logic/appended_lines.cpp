/*
 * Tells by file name whether a file's changes are kept line by line, and finds the lines added at
 * its end by comparing its text before and after.
 */
#include "launcher/logic/appended_lines.h"

#include "common/line_list.h"
#include "common/text_order.h"

#include <array>

namespace {

// Whether the text is lines each ended with CR LF, as the line list writes
// them back.
bool WrittenBackAlike(std::string_view text) {
    LineList lines;
    lines.setText(text);
    return lines.text() == text || (text.empty() && lines.empty());
}

} // namespace

bool IsLineEditedFile(std::string_view path) {
    // Only the part after the last separator is compared, so C:\WINDOWS\win.ini matches in
    // whatever directory it stands.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    constexpr std::array<std::string_view, 4> kNames = {"AUTOEXEC.BAT", "CONFIG.SYS", "WIN.INI",
                                                        "SYSTEM.INI"};
    for (const std::string_view known : kNames)
        if (CompareText(name, known) == 0)
            return true;
    return false;
}

std::optional<std::vector<std::string>> AppendedLines(std::string_view before,
                                                      std::string_view after) {
    // An unchanged file gives nullopt, not an empty list. Were before allowed to stop mid-line,
    // "A" against "AB" CR LF would report "B" as a whole added line.
    if (after.size() <= before.size() || !after.starts_with(before) || !WrittenBackAlike(before) ||
        !WrittenBackAlike(after))
        return std::nullopt;
    LineList added;
    added.setText(after.substr(before.size()));
    return added.lines();
}
