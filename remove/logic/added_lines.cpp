/*
 * Undoes the additions that a setup made to text files, working from a record of file and line
 * pairs. The entries are grouped by file first, so each file is read once and saved at most once.
 * Duplicates are only collected while the loop runs; the failure comes after every file was
 * handled and skips the deletions at the end, so a later run finds the record again and passes
 * over lines already gone.
 */
#include "remove/logic/added_lines.h"

#include "common/line_list.h"
#include "platform/failure.h"
#include "platform/files.h"

#include <algorithm>
#include <map>
#include <vector>

namespace uninstall {

void TakeOutAddedLines(std::string_view installDir) {
    const std::string backups = std::string(installDir) + "\\unin.bak";
    const std::string record = backups + "\\lines.ini";
    const auto bytes = win::ReadWholeFile(record);
    if (!bytes)
        return;
    LineList entries;
    entries.setText(*bytes);
    std::map<std::string, std::vector<std::string>> byFile;
    for (const std::string& entry : entries.lines())
        if (const std::size_t tab = entry.find('\t'); tab != std::string::npos && tab > 0)
            byFile[entry.substr(0, tab)].push_back(entry.substr(tab + 1));
    std::string leftIn;
    for (const auto& [file, added] : byFile) {
        const auto text = win::ReadWholeFile(file);
        if (!text)
            continue; // the file is gone, and its lines with it
        LineList lines;
        lines.setText(*text);
        std::vector<std::string> kept = lines.lines();
        bool changed = false;
        for (const std::string& line : added) {
            // Counted in what is left after earlier removals: a line recorded twice but held once
            // goes the first time and counts 0 the second.
            const auto count = std::ranges::count(kept, line);
            if (count == 1) {
                kept.erase(std::ranges::find(kept, line));
                changed = true;
            } else if (count > 1) {
                leftIn += (leftIn.empty() ? "" : ", ") + line + " (in " + file + ')';
            }
        }
        if (changed)
            LineList(std::move(kept)).saveToFile(file);
    }
    if (!leftIn.empty())
        throw win::Failure("These lines are in their files more than once and were left there: " +
                           leftIn);
    win::DeleteFileA(record);
    win::RemoveDirectoryA(backups);
}

} // namespace uninstall
