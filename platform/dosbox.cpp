#include "platform/dosbox.h"

#include "platform/drives.h"
#include "platform/root_files.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace win {
namespace {

// DOSBox's own drive, holding its commands; it cannot be mounted over.
constexpr char kDosBoxDrive = 'Z';

constexpr const char* kDefaultSettings =
    "# DOSBox settings for the DOS programs that the Windows stand-in starts.\n"
    "# Every drive of the stand-in but Z: is mounted by the start itself.\n"
    "[sdl]\n"
    "fullscreen=false\n";

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A name split as DOSBox splits it: upper case and without blanks; the base
// runs to the first dot, the extension is what follows the last one.
struct DosNameParts {
    std::string base;
    std::string extension;
    bool needsAlias;
};

DosNameParts SplitDosName(const std::string& hostName) {
    std::string name = Upper(hostName);
    const bool hadBlanks = std::erase(name, ' ') > 0;
    std::size_t firstDot = name.find('.');
    bool tooLong = firstDot != std::string::npos && name.size() - firstDot > 4;
    if (tooLong) {
        name.erase(0, name.find_first_not_of('.'));
        firstDot = name.find('.');
    }
    const std::size_t lastDot = name.rfind('.');
    DosNameParts parts{name.substr(0, firstDot),
                       lastDot == std::string::npos ? "" : name.substr(lastDot + 1, 3), false};
    parts.needsAlias = hadBlanks || tooLong || parts.base.size() > 8;
    return parts;
}

// The name DOSBox gives an entry of a host folder: the name itself when it
// fits 8.3, else an alias numbered after the entries listed before it that
// share its first six letters.
std::string DosName(const fs::path& folder, const std::string& hostName) {
    const DosNameParts parts = SplitDosName(hostName);
    if (!parts.needsAlias)
        return Upper(hostName);
    const std::string prefix = parts.base.substr(0, 6);
    int number = 1;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name == hostName)
            break;
        const DosNameParts other = SplitDosName(name);
        if (other.needsAlias && other.base.substr(0, 6) == prefix)
            ++number;
    }
    const std::string suffix = "~" + std::to_string(number);
    std::string alias = parts.base.substr(0, 8 - suffix.size()) + suffix;
    if (!parts.extension.empty())
        alias += "." + parts.extension;
    return alias;
}

const Drive* FindDrive(const std::vector<Drive>& drives, char letter) {
    const auto found = std::ranges::find(drives, letter, &Drive::letter);
    return found == drives.end() ? nullptr : &*found;
}

fs::path SettingsFile() {
    const fs::path file = RootDirectory() / "dosbox" / "dosbox.conf";
    WriteDefaultFile(file, kDefaultSettings);
    return file;
}

// The DOS shell reads the started command line as a line of a batch file:
// redirections and pipes would be its own, and "%" starts a variable unless
// doubled.
std::optional<std::string> AsBatchText(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '<' || c == '>' || c == '|' || c == '\r' || c == '\n')
            return std::nullopt;
        escaped += c;
        if (c == '%')
            escaped += '%';
    }
    return escaped;
}

} // namespace

std::optional<std::string> DosPath(std::string_view fullWindowsPath) {
    const auto full = GetFullPathNameA(fullWindowsPath);
    if (!full || full->size() < 3)
        return std::nullopt;
    const char letter = Upper(full->substr(0, 1))[0];
    const auto drives = GetDrives();
    const Drive* drive = FindDrive(drives, letter);
    const auto host = ToHostPath(*full);
    if (letter == kDosBoxDrive || !drive || !host)
        return std::nullopt;
    const fs::path below = host->lexically_relative(drive->host);
    if (below.empty() || *below.begin() == "..")
        return std::nullopt;
    std::string dos{letter, ':', '\\'};
    fs::path folder = drive->host;
    for (const fs::path& component : below) {
        if (component == ".")
            continue;
        if (dos.back() != '\\')
            dos += '\\';
        dos += DosName(folder, component.string());
        folder /= component;
    }
    return dos;
}

std::optional<HostCommand> DosBoxCommand(const fs::path& engine, const std::string& program,
                                         std::string_view argumentText,
                                         const std::string& workingDirectory) {
    const auto dosProgram = DosPath(program);
    const auto dosDirectory = DosPath(workingDirectory);
    const auto arguments = AsBatchText(argumentText);
    if (!dosProgram || !dosDirectory || !arguments)
        return std::nullopt;

    HostCommand command;
    command.program = engine.string();
    command.argv = {command.program, "-conf", SettingsFile().string()};
    const auto addCommand = [&](std::string line) {
        command.argv.push_back("-c");
        command.argv.push_back(std::move(line));
    };
    for (const Drive& drive : GetDrives()) {
        const std::string host = drive.host.string();
        // A quote cannot be written inside the mount command's quotes.
        if (drive.letter != kDosBoxDrive && host.find('"') == std::string::npos)
            addCommand(std::string("mount ") + drive.letter + " \"" + host + "\"");
    }
    addCommand(dosDirectory->substr(0, 2));
    addCommand("cd " + dosDirectory->substr(2));
    std::string line = *dosProgram;
    if (!arguments->empty())
        line += " " + *arguments; // DOS takes the bytes as they are
    addCommand(line);
    addCommand("exit");
    return command;
}

} // namespace win
