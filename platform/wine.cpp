#include "platform/wine.h"

#include "platform/files.h"

#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/i386_probe.h"
#include "platform/program_kind.h"
#include "platform/root_files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace win {
namespace {

// A drive link's name in dosdevices: a lower-case letter and a colon ("c:").
bool IsDriveLinkName(const std::string& name) {
    return name.size() == 2 && name[0] >= 'a' && name[0] <= 'z' && name[1] == ':';
}

bool IsRunnable(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

// How long a start is watched for Wine's failure to start its program. Wine
// gives up on a program it cannot load within two or three seconds; a new
// prefix is set up first, which takes Wine 15 seconds and, on a busy
// machine, a minute. The watch ends as soon as Wine runs the program: its
// process then takes the program's file name.
constexpr std::chrono::milliseconds kFailureWindow{10000};
constexpr std::chrono::milliseconds kNewPrefixFailureWindow{90000};

// Wine ends with status 0 once a program has run and ended well; any other
// end so soon is its failure to start it, which it explains on its output.
std::string WineFailure(int waitStatus, std::string_view output) {
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0)
        return {};
    const std::string text = Utf8ToAnsi(EngineOutputText(output));
    return "Wine could not start it (" + HowItEnded(waitStatus) + ")" +
           (text.empty() ? "" : ": " + text);
}

constexpr const char* kInstall32BitWine =
    "sudo dpkg --add-architecture i386 && sudo apt-get update && "
    "sudo apt-get install wine32:i386";

// Runs a host program to its end with the prefix's variables; true when it
// ended with status 0.
bool RunInPrefix(const fs::path& program, std::vector<std::string> arguments,
                 const fs::path& prefix) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view text = *variable;
        if (!text.starts_with("WINEPREFIX=") && !text.starts_with("WINEDLLOVERRIDES=") &&
            !text.starts_with("WINEDEBUG="))
            environment.emplace_back(text);
    }
    environment.push_back("WINEPREFIX=" + prefix.string());
    environment.push_back("WINEDLLOVERRIDES=" + WineDllOverrides(std::getenv("WINEDLLOVERRIDES")));
    environment.push_back("WINEDEBUG=-all");
    arguments.insert(arguments.begin(), program.string());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int standard = 0; standard < 3; ++standard)
        posix_spawn_file_actions_addopen(&actions, standard, "/dev/null", O_RDWR, 0);
    pid_t process = 0;
    const int failure =
        ::posix_spawn(&process, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        return false;
    int status = 0;
    while (::waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Wine's type of an image drive: a CD-ROM drive or a floppy drive, so a
// program sees the kind of drive its disc came in.
std::string WineDriveType(DiscKind kind) {
    switch (kind) {
    case DiscKind::Cd:
        return "cdrom";
    case DiscKind::Floppy:
        return "floppy";
    }
    return "hd";
}

// The prefix's record of the drive types set in its registry, one
// "x:type" line each.
constexpr const char* kDriveTypesRecord = ".vantorel-drive-types";

// Sets the types of the image drives in the prefix's registry
// (HKLM\Software\Wine\Drives) through Wine's own reg program, and takes
// back those of drives that are no longer images. Wine is asked only when
// the types changed since the last time, so a start costs nothing more then.
void SetWineDriveTypes(const fs::path& loader, const fs::path& prefix) {
    std::map<std::string, std::string> wanted; // "d:" -> "cdrom"
    for (const Drive& drive : GetDrives())
        if (drive.discs)
            wanted[std::string{static_cast<char>(drive.letter - 'A' + 'a'), ':'}] =
                WineDriveType(drive.discs->kind);
    std::string text;
    for (const auto& [letter, type] : wanted)
        text += letter + type + "\n";
    const fs::path record = prefix / kDriveTypesRecord;
    std::ifstream in(record, std::ios::binary);
    const std::string had{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (had == text)
        return;
    const std::string key = R"(HKLM\Software\Wine\Drives)";
    for (std::size_t at = 0; at + 2 <= had.size(); at = had.find('\n', at) + 1) {
        if (!wanted.contains(had.substr(at, 2)))
            RunInPrefix(loader, {"reg", "delete", key, "/v", had.substr(at, 2), "/f"}, prefix);
        if (had.find('\n', at) == std::string::npos)
            break;
    }
    bool done = true;
    for (const auto& [letter, type] : wanted)
        done =
            RunInPrefix(loader, {"reg", "add", key, "/v", letter, "/t", "REG_SZ", "/d", type, "/f"},
                        prefix) &&
            done;
    if (done)
        ReplaceHostFile(record, [&](const BytePieces& write) { return write(text); });
}

} // namespace

bool SettleWinePrefix() {
    const auto engine = FindRunner(kWindowsRunner);
    if (!engine)
        return false;
    const fs::path prefix = PrepareWinePrefix();
    std::error_code error;
    if (!fs::exists(prefix / "system.reg", error) &&
        !RunInPrefix(*engine, {"wineboot", "--init"}, prefix))
        return false;
    // Debian keeps the server beside the loaders; another Wine beside its
    // own `wine`.
    const fs::path loaders = engine->parent_path().parent_path() / "lib" / "wine";
    const fs::path server = IsRunnable(loaders / "wineserver")
                                ? loaders / "wineserver"
                                : engine->parent_path() / "wineserver";
    return RunInPrefix(server, {"-w"}, prefix);
}

WineLoader FindWineLoader(const fs::path& engine, DWORD binaryType) {
    // /usr/bin/wine has its loaders in /usr/lib/wine.
    const fs::path loaders = engine.parent_path().parent_path() / "lib" / "wine";
    if (!IsRunnable(loaders / "wine64"))
        return {engine, {}};
    if (binaryType == SCS_64BIT_BINARY)
        return {loaders / "wine64", {}};
    if (const std::string& why = Why32BitProgramsCannotRun(); !why.empty())
        return {{},
                "this machine cannot run 32-bit Windows programs: its kernel does not run "
                "32-bit programs (" +
                    why +
                    "); a kernel with 32-bit support (IA32 emulation) is needed, and then "
                    "Wine's 32-bit part: " +
                    kInstall32BitWine};
    if (!IsRunnable(loaders / "wine"))
        return {{},
                "32-bit and 16-bit Windows programs need Wine's 32-bit part, which is not "
                "installed: " +
                    std::string(kInstall32BitWine)};
    return {loaders / "wine", {}};
}

fs::path PrepareWinePrefix() {
    const fs::path prefix = RootDirectory() / "wine";
    const fs::path devices = prefix / "dosdevices";
    std::error_code error;
    fs::create_directories(devices, error);

    const auto drives = GetDrives();
    std::string mapped;
    for (const Drive& drive : drives) {
        // Link names use lower-case letters: for drive C, 'C' - 'A' + 'a' gives 'c' and the link
        // "c:".
        const char letter = static_cast<char>(drive.letter - 'A' + 'a');
        mapped += letter;
        ReplaceLink(devices / std::string{letter, ':'}, drive.host);
    }
    for (fs::directory_iterator entry(devices, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // A code of its own, so that a failed removal does not end the loop, which stops on
        // `error`. A name such as "com1" fails the name test and stays.
        std::error_code ignored;
        if (IsDriveLinkName(name) && mapped.find(name[0]) == std::string::npos &&
            entry->is_symlink(ignored))
            fs::remove(entry->path(), ignored);
    }
    return prefix;
}

std::string WineDllOverrides(const char* usersOwn) {
    std::string overrides = usersOwn && *usersOwn ? std::string(usersOwn) + ";" : std::string();
    return overrides + "mscoree=;mshtml=;winemenubuilder.exe=d";
}

HostCommand WineCommand(const fs::path& loader, const std::string& program,
                        const std::vector<std::string>& arguments) {
    HostCommand command;
    // Wine keeps its registry in the prefix once it is set up.
    std::error_code error;
    const fs::path prefix = PrepareWinePrefix();
    SetWineDriveTypes(loader, prefix);
    command.failureWindow =
        fs::exists(prefix / "system.reg", error) ? kFailureWindow : kNewPrefixFailureWindow;
    command.failureOfQuickEnd = WineFailure;
    command.runningName = program.substr(program.rfind('\\') + 1);
    command.program = loader.string();
    command.argv = {command.program, AnsiToUtf8(program)};
    for (const std::string& argument : arguments)
        command.argv.push_back(AnsiToUtf8(argument));
    command.environment = {"WINEPREFIX=" + prefix.string(),
                           "WINEDLLOVERRIDES=" + WineDllOverrides(std::getenv("WINEDLLOVERRIDES")),
                           // No debugging chatter.
                           "WINEDEBUG=-all"};
    return command;
}

} // namespace win
