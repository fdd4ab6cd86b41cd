#include "installer/logic/script_form.h"

#include "common/text_order.h"
#include "platform/failure.h"

#include <algorithm>
#include <optional>

namespace {

// A script needs its fixed lines, 0 to 4.
constexpr std::size_t kFixedLines = 5;
// A line is quoted in a message up to this many characters.
constexpr std::size_t kQuotedLength = 60;

constexpr std::string_view kForbiddenInNames = "\\/:*?\"<>|";

bool IsControl(char c) {
    return static_cast<unsigned char>(c) < 32;
}

// Shown as '?' when a line is quoted: the control characters and DEL.
bool IsUnprintable(char c) {
    return IsControl(c) || c == '\x7f';
}

// What keeps a name from being one that Windows can use; empty when it can.
std::string NameProblem(std::string_view name) {
    if (name.empty())
        return "is empty";
    if (std::ranges::any_of(name, [](char c) {
            return IsControl(c) || kForbiddenInNames.find(c) != std::string_view::npos;
        }))
        return "holds one of the characters \\ / : * ? \" < > | or a control character";
    if (name.find_first_not_of('.') == std::string_view::npos)
        return "is made of dots only";
    return {};
}

// The same for every name of a path whose names are separated by
// backslashes.
std::string PathProblem(std::string_view path) {
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(path.find('\\', start), path.size());
        if (const std::string problem = NameProblem(path.substr(start, end - start));
            !problem.empty())
            return "has a name that " + problem;
        if (end == path.size())
            return {};
        start = end + 1;
    }
}

std::string Line0Problem(std::string_view line) {
    if (line.empty() || line.front() != '\\')
        return "does not begin with a backslash";
    return PathProblem(line.substr(1));
}

// The settings file is the Windows directory's line-4 ".ini": these names
// would make it the catalogue or Program Manager's settings, which no
// installation may replace. The launcher's own media rightly name "tess".
constexpr std::string_view kSuiteSettingsNames[] = {"games", "progman"};

std::string Line4Problem(std::string_view line) {
    const std::string problem = NameProblem(line);
    if (!problem.empty())
        return "is no single name: it " + problem;
    for (const std::string_view suiteName : kSuiteSettingsNames)
        if (CompareText(line, suiteName) == 0)
            return "names the suite's own file " + std::string(suiteName) + ".ini";
    return {};
}

bool IsSectionHeader(std::string_view line) {
    return !line.empty() && line.front() == ':';
}

// The targets a header may name; any other text must be a folder.
bool IsKnownSectionHeader(std::string_view line) {
    const std::string_view text = line.substr(1);
    return text == "install" || text == "win" || text == "win\\system" || text == "ini" ||
           (!text.empty() && text.back() == '\\');
}

// The line as a message quotes it: control characters shown as '?', and a
// long line cut, so that a file that is no text at all still gives a
// readable message.
std::string Quoted(std::string_view line) {
    std::string quoted(line.substr(0, kQuotedLength));
    std::ranges::replace_if(quoted, IsUnprintable, '?');
    if (line.size() > kQuotedLength)
        quoted += "...";
    return '"' + quoted + '"';
}

[[noreturn]] void RefuseLine(std::string_view path, std::size_t number, std::string_view line,
                             const std::string& problem, std::string_view rule) {
    throw win::Failure(std::string(path) + ", line " + std::to_string(number) + ", " +
                       Quoted(line) + ": " + problem + " (" + std::string(rule) + ")");
}

void RequireFixedLine(const LineList& ini, std::string_view path, std::size_t number,
                      const std::string& problem, std::string_view rule) {
    if (!problem.empty())
        RefuseLine(path, number, ini.at(number), problem, rule);
}

} // namespace

void RequireSetupScript(const LineList& ini, std::string_view path) {
    const std::size_t count = ini.count();
    if (count < kFixedLines)
        throw win::Failure(std::string(path) + " has " + std::to_string(count) +
                           (count == 1 ? " line" : " lines") +
                           "; a setup script needs at least 5 (lines 0 to 4)");
    RequireFixedLine(ini, path, 0, Line0Problem(ini.at(0)),
                     "line 0 is a backslash and the destination's folder below c:\\program "
                     "files, as \\Skyline");
    RequireFixedLine(ini, path, 3, PathProblem(ini.at(3)),
                     "line 3 names the main program file within the destination folder, as "
                     "pinball.exe");
    RequireFixedLine(ini, path, 4, Line4Problem(ini.at(4)),
                     "line 4 is the settings file's name without .ini, as skyline");
    std::optional<std::size_t> lastHeader;
    for (std::size_t i = kFixedLines; i < count; ++i) {
        const std::string& line = ini.at(i);
        if (!IsSectionHeader(line))
            continue;
        if (!IsKnownSectionHeader(line))
            RefuseLine(path, i, line, "names no target",
                       "a section header is :install, :win, :win\\system, :ini or a folder that "
                       "ends with a backslash");
        lastHeader = i;
    }
    // The next header ends a settings section, so only the last one can be
    // left open.
    if (lastHeader && ini.at(*lastHeader) == ":ini")
        RefuseLine(path, *lastHeader, ":ini", "starts a settings section that nothing ends",
                   "a line beginning with ':' ends a settings section");
}
