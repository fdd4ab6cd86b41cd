#include "platform/dosbox.h"

#include "platform/ansi.h"
#include "platform/dosbox_settings.h"
#include "platform/drives.h"

#include <algorithm>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace win {
namespace {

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
    bool oddDots; // dots where the rule above may not be DOSBox's: a leading
                  // one or more than one
};

DosNameParts SplitDosName(const std::string& hostName) {
    std::string name = Upper(hostName);
    const bool hadBlanks = std::erase(name, ' ') > 0;
    const bool oddDots = name.starts_with('.') || std::ranges::count(name, '.') > 1;
    std::size_t firstDot = name.find('.');
    bool tooLong = firstDot != std::string::npos && name.size() - firstDot > 4;
    if (tooLong) {
        name.erase(0, name.find_first_not_of('.'));
        firstDot = name.find('.');
    }
    const std::size_t lastDot = name.rfind('.');
    DosNameParts parts{name.substr(0, firstDot),
                       lastDot == std::string::npos ? "" : name.substr(lastDot + 1, 3), false,
                       oddDots};
    parts.needsAlias = hadBlanks || tooLong || parts.base.size() > 8;
    return parts;
}

// Characters that DOSBox's shell takes as part of a name wherever they
// stand. Blanks, "%", ";", ",", "=", "+", "/", brackets, quotes and the
// redirections are its syntax or its separators, and bytes above 127 are
// spelled on the host in a coding DOS does not share.
bool IsPlainCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$&'()-@^_`{}").find(c) != std::string_view::npos;
}

bool IsPlainText(std::string_view text) {
    return std::ranges::all_of(text, IsPlainCharacter);
}

// An 8.3 name of plain characters: one to eight, then optionally a dot and
// one to three.
bool IsPlainShortName(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    if (base.empty() || base.size() > 8 || !IsPlainText(base))
        return false;
    if (dot == std::string_view::npos)
        return true;
    const std::string_view extension = name.substr(dot + 1);
    return !extension.empty() && extension.size() <= 3 && IsPlainText(extension);
}

// The name under which DOSBox shows an entry of a host folder, or nullopt
// when it cannot be written safely on its command line or may reach another
// entry: the name itself when it fits 8.3, else an alias numbered after the
// entries listed before it that share its first six letters. A name holding
// "~" is never taken as it is, since an alias of another entry may spell
// the same (DOSBox then gives both the same name), and an alias is refused
// when a real name spells it or an earlier entry's alias is not certain.
std::optional<std::string> DosName(const fs::path& folder, const std::string& hostName) {
    const DosNameParts parts = SplitDosName(hostName);
    const std::string plainName = Upper(hostName);
    if (!parts.needsAlias &&
        (plainName.find('~') != std::string::npos || !IsPlainShortName(plainName)))
        return std::nullopt;
    const std::string prefix = parts.base.substr(0, 6);
    if (parts.needsAlias && (parts.oddDots || prefix.empty()))
        return std::nullopt;
    int number = 1;
    bool listedBefore = true;
    std::vector<std::string> others; // upper-case names of the other entries
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name == hostName) {
            listedBefore = false;
            continue;
        }
        others.push_back(Upper(name));
        const DosNameParts other = SplitDosName(name);
        if (!listedBefore || !parts.needsAlias || !other.needsAlias)
            continue;
        if (other.oddDots)
            return std::nullopt;
        if (other.base.substr(0, 6) == prefix)
            ++number;
    }
    if (error)
        return std::nullopt;
    std::string dosName = plainName;
    if (parts.needsAlias) {
        const std::string suffix = "~" + std::to_string(number);
        dosName = parts.base.substr(0, 8 - suffix.size()) + suffix;
        if (!parts.extension.empty())
            dosName += "." + parts.extension;
        const std::size_t tilde = dosName.find('~');
        if (!IsPlainText(dosName.substr(0, tilde)) || !IsPlainText(parts.extension))
            return std::nullopt;
    }
    if (std::ranges::find(others, dosName) != others.end())
        return std::nullopt;
    return dosName;
}

// How long a start is watched for DOSBox's failure to start: it gives up
// within a second when it cannot open its window or sound.
constexpr std::chrono::milliseconds kFailureWindow{2000};

// DOSBox ends with status 0 even when it gives up; it then says so on its
// output in a line "Exit to error: ...".
std::string DosBoxFailure(int waitStatus, std::string_view output) {
    constexpr std::string_view kGaveUp = "Exit to error:";
    if (const std::size_t at = output.find(kGaveUp); at != std::string_view::npos) {
        const std::size_t end = output.find('\n', at);
        return "DOSBox could not start it: " +
               Utf8ToAnsi(
                   EngineOutputText(output.substr(at + kGaveUp.size(), end - at - kGaveUp.size())));
    }
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0)
        return {};
    return "DOSBox ended at once (" + HowItEnded(waitStatus) + ")";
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

// The longest current directory, drive included, that DOSBox's "cd" takes;
// a longer one is refused without a word and the program would run
// elsewhere.
constexpr std::size_t kLongestDosDirectory = 66;

// The drive of the stand-in that DOS sees a full Windows path on, with the
// host path it names; nullopt on DOSBox's own drive or an unmapped one.
struct DosDrivePlace {
    Drive drive;
    fs::path host;
};

std::optional<DosDrivePlace> FindDosDrivePlace(std::string_view fullWindowsPath) {
    const auto full = GetFullPathNameA(fullWindowsPath);
    if (!full || full->size() < 3)
        return std::nullopt;
    const auto drive = FindDrive(full->front());
    const auto host = ToHostPath(*full);
    if (!drive || drive->letter == kDosBoxDrive || !host)
        return std::nullopt;
    // One spelling per folder, so a folder is mounted once.
    return DosDrivePlace{*drive, host->has_filename() ? *host : host->parent_path()};
}

// The 8.3 path of a host path below a drive's host directory.
std::optional<std::string> DosPathBelow(const Drive& drive, const fs::path& host) {
    const fs::path below = host.lexically_relative(drive.host);
    if (below.empty() || *below.begin() == "..")
        return std::nullopt;
    std::string dos{drive.letter, ':', '\\'};
    fs::path folder = drive.host;
    for (const fs::path& component : below) {
        if (component == "." || component.empty())
            continue;
        const auto name = DosName(folder, component.string());
        if (!name)
            return std::nullopt;
        if (dos.back() != '\\')
            dos += '\\';
        dos += *name;
        folder /= component;
    }
    return dos;
}

// A host path in a DOSBox command, quoted: inside the quotes only "%" is
// read as syntax, and a quote or a line break cannot be written.
std::optional<std::string> QuotedHostPath(const fs::path& host) {
    const std::string text = host.string();
    if (text.find_first_of("\"\r\n") != std::string::npos)
        return std::nullopt;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '%')
            quoted += '%';
    }
    return quoted + "\"";
}

std::optional<std::string> MountCommand(char letter, const fs::path& host) {
    const auto quoted = QuotedHostPath(host);
    if (!quoted)
        return std::nullopt;
    return std::string("mount ") + letter + " " + *quoted;
}

// The start's DOSBox commands: every drive of the stand-in mounted on its
// host directory, then drives of our own for the folders that DOS cannot
// name through those (an odd name, a path too long for DOS), taken from Y
// downwards among the letters the stand-in leaves free.
class DosMounts {
  public:
    // A drive of the program's own takes its letter's place.
    explicit DosMounts(const OwnDiscDrive* own) : own_(own) {
        for (const Drive& drive : GetDrives())
            if (drive.letter != kDosBoxDrive && !(own && own->letter == drive.letter))
                if (auto command = drive.discs ? DosBoxImageMount(drive.letter, *drive.discs)
                                               : MountCommand(drive.letter, drive.host))
                    commands_.push_back(std::move(*command));
        if (own)
            if (auto command = DosBoxImageMount(own->letter, own->discs))
                commands_.push_back(std::move(*command));
    }

    const std::vector<std::string>& commands() const { return commands_; }

    // The DOS path of a folder given by its full Windows path: the same path
    // as on Windows where DOS can name it, else the root of a drive of our
    // own; nullopt when neither can be.
    std::optional<std::string> folder(std::string_view fullWindowsPath) {
        const auto place = FindDosDrivePlace(fullWindowsPath);
        if (!place)
            return std::nullopt;
        if (auto dos = DosPathBelow(place->drive, place->host);
            dos && dos->size() <= kLongestDosDirectory)
            return dos;
        const auto mounted = std::ranges::find(ownFolders_, place->host, &Drive::host);
        if (mounted != ownFolders_.end())
            return std::string{mounted->letter, ':', '\\'};
        char letter = nextLetter_;
        while (letter >= 'A' && (FindDrive(letter) || (own_ && own_->letter == letter)))
            --letter;
        auto command = letter >= 'A' ? MountCommand(letter, place->host) : std::nullopt;
        if (!command)
            return std::nullopt;
        nextLetter_ = static_cast<char>(letter - 1);
        ownFolders_.push_back({letter, place->host, std::nullopt});
        commands_.push_back(std::move(*command));
        return std::string{letter, ':', '\\'};
    }

  private:
    const OwnDiscDrive* own_;
    std::vector<Drive> ownFolders_;
    std::vector<std::string> commands_;
    char nextLetter_ = 'Y';
};

} // namespace

std::optional<std::string> DosBoxImageMount(char letter, const DiscSet& discs) {
    std::string command = std::string("imgmount ") + letter;
    const std::size_t count = discs.images.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto quoted = QuotedHostPath(discs.images[(discs.inDrive + i) % count]);
        if (!quoted)
            return std::nullopt;
        command += " " + *quoted;
    }
    switch (discs.kind) {
    case DiscKind::Cd:
        return command + " -t iso";
    case DiscKind::Floppy:
        return command + " -t floppy";
    }
    return std::nullopt;
}

std::optional<std::string> DosPath(std::string_view fullWindowsPath) {
    const auto place = FindDosDrivePlace(fullWindowsPath);
    return place ? DosPathBelow(place->drive, place->host) : std::nullopt;
}

std::optional<HostCommand> DosBoxCommand(const fs::path& engine, const std::string& program,
                                         std::string_view argumentText,
                                         const std::string& workingDirectory,
                                         std::string& failure) {
    const auto arguments = AsBatchText(argumentText);
    const std::size_t lastBackslash = program.rfind('\\');
    const auto programHost = ToHostPath(program);
    if (!arguments) {
        failure = "its arguments hold <, > or |, which the DOS shell would take as its own";
        return std::nullopt;
    }
    if (lastBackslash == std::string::npos || !programHost) {
        failure = "DOS cannot reach " + program;
        return std::nullopt;
    }
    const OwnDiscDrive* ownDiscs = CurrentOwnDiscDrive();
    if (ownDiscs && (Upper(program.substr(0, 1))[0] == ownDiscs->letter ||
                     Upper(workingDirectory.substr(0, 1)) == std::string{ownDiscs->letter})) {
        failure = std::string("its own disc drive ") + ownDiscs->letter +
                  ": would hide the drive it starts from; give its discs another letter";
        return std::nullopt;
    }
    DosMounts mounts(ownDiscs);
    const auto dosDirectory = mounts.folder(workingDirectory);
    const auto programFolder = mounts.folder(program.substr(0, lastBackslash + 1));
    const auto programName = DosName(programHost->parent_path(), programHost->filename().string());
    if (!dosDirectory || !programFolder || !programName) {
        failure = "DOS cannot reach " + (dosDirectory ? program : workingDirectory) +
                  ": DOS programs and the folders they start in must be on a drive other than " +
                  std::string{kDosBoxDrive} +
                  ": (DOSBox keeps that one for itself), under names DOS can write; map a "
                  "drive for them in the root's drives file";
        return std::nullopt;
    }

    const OwnSettingsFile own = WriteOwnDosBoxSettingsFile();
    if (!own.failure.empty()) {
        failure = own.failure;
        return std::nullopt;
    }

    HostCommand command;
    command.failureWindow = kFailureWindow;
    command.failureOfQuickEnd = DosBoxFailure;
    command.program = engine.string();
    command.argv = {command.program, "-conf", CommonDosBoxSettingsFile().string()};
    // A later file's values win over the common ones.
    if (own.file) {
        command.argv.push_back("-conf");
        command.argv.push_back(own.file->string());
    }
    const auto addCommand = [&](std::string line) {
        command.argv.push_back("-c");
        command.argv.push_back(std::move(line));
    };
    for (const std::string& mount : mounts.commands())
        addCommand(mount);
    addCommand(dosDirectory->substr(0, 2));
    addCommand("cd " + dosDirectory->substr(2));
    std::string line = *programFolder;
    if (line.back() != '\\')
        line += '\\';
    line += *programName;
    if (!arguments->empty())
        line += " " + *arguments; // DOS takes the bytes as they are
    addCommand(line);
    addCommand("exit");
    return command;
}

} // namespace win
