// How a Windows command line names its program and splits into arguments.

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/processes.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace win {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A name without any folder or drive, found by searching.
bool IsBareName(std::string_view name) {
    return name.find_first_of("\\/:") == std::string::npos;
}

bool HasExtension(std::string_view name) {
    const std::size_t folderEnd = name.find_last_of("\\/:");
    const std::string_view base =
        folderEnd == std::string::npos ? name : name.substr(folderEnd + 1);
    return base.find('.') != std::string::npos;
}

std::string Join(const std::string& folder, std::string_view name) {
    if (!folder.empty() && folder.back() == '\\')
        return folder + std::string(name);
    return folder + "\\" + std::string(name);
}

// The program file a name stands for: the name itself, or the name with
// ".exe" when it has no extension.
std::optional<std::string> ExistingProgram(const std::string& path) {
    if (FileExists(path))
        return path;
    if (!HasExtension(path) && FileExists(path + ".exe"))
        return path + ".exe";
    return std::nullopt;
}

// Where a bare program name is looked for, in Windows' order: the starting
// program's own folder, the current directory, the system directory, the
// Windows directory, then PATH.
std::vector<std::string> SearchFolders() {
    std::vector<std::string> folders;
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        if (auto folder = ToWindowsPath(self.parent_path()))
            folders.push_back(*folder);
    if (auto current = GetCurrentDirectoryA(4096))
        folders.push_back(*current);
    if (auto windows = GetWindowsDirectoryA(4096)) {
        folders.push_back(*windows + "\\SYSTEM");
        folders.push_back(*windows);
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (!entry.empty())
            if (auto folder = ToWindowsPath(std::filesystem::path(std::string(entry))))
                folders.push_back(*folder);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

std::optional<std::string> FindProgram(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    if (!IsBareName(name))
        return ExistingProgram(std::string(name));
    for (const std::string& folder : SearchFolders())
        if (auto found = ExistingProgram(Join(folder, name)))
            return found;
    return std::nullopt;
}

// The Windows rules: blanks separate arguments outside quotes; a quote
// toggles quoting and a doubled quote inside quotes is one literal quote;
// backslashes are literal unless they precede a quote, where each pair gives
// one backslash and an odd one makes the quote literal.
std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (!quoted && IsBlank(c)) {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (c == '\\') {
            std::size_t count = 0;
            while (i < text.size() && text[i] == '\\') {
                ++count;
                ++i;
            }
            if (i < text.size() && text[i] == '"') {
                current.append(count / 2, '\\');
                if (count % 2 == 1) {
                    current += '"';
                    ++i;
                }
            } else {
                current.append(count, '\\');
            }
        } else if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                current += '"';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
        } else {
            current += c;
            ++i;
        }
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

std::string_view DropLeadingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

} // namespace

std::optional<ParsedCommandLine> ParseCommandLine(std::string_view commandLine) {
    const std::string_view text = DropLeadingBlanks(commandLine);
    if (text.empty())
        return std::nullopt;

    ParsedCommandLine parsed;
    std::string_view rest;
    if (text.front() == '"') {
        const std::size_t close = text.find('"', 1);
        const std::string_view name =
            text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        if (name.empty())
            return std::nullopt;
        parsed.program = FindProgram(name).value_or(std::string(name));
        rest = close == std::string_view::npos ? std::string_view() : text.substr(close + 1);
    } else {
        // Each blank in turn, left to right, until the text before it names a
        // program; with none found, the first word is the program.
        const std::size_t firstBlank = text.find_first_of(" \t");
        parsed.program = std::string(text.substr(0, firstBlank));
        rest = firstBlank == std::string_view::npos ? std::string_view() : text.substr(firstBlank);
        for (std::size_t end = 0; end <= text.size(); ++end) {
            const bool wordEnds = end == text.size() || IsBlank(text[end]);
            if (!wordEnds || end == 0 || IsBlank(text[end - 1]))
                continue;
            if (auto found = FindProgram(text.substr(0, end))) {
                parsed.program = *found;
                rest = text.substr(end);
                break;
            }
        }
    }
    parsed.argumentText = std::string(DropLeadingBlanks(rest));
    parsed.arguments = SplitArguments(rest);
    return parsed;
}

} // namespace win
