/*
 * Builds the command that starts a Windows program in Wine, without starting it. WineCommand calls
 * PrepareWinePrefix on each use, so the drive links are brought up to date with the current drives
 * before the command is returned.
 */
#include "platform/wine.h"

#include "platform/ansi.h"
#include "platform/drives.h"
#include "platform/root_files.h"

namespace fs = std::filesystem;

namespace win {
namespace {

// A drive link's name in dosdevices: a lower-case letter and a colon ("c:").
bool IsDriveLinkName(const std::string& name) {
    return name.size() == 2 && name[0] >= 'a' && name[0] <= 'z' && name[1] == ':';
}

} // namespace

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

HostCommand WineCommand(const fs::path& engine, const std::string& program,
                        const std::vector<std::string>& arguments) {
    HostCommand command;
    command.program = engine.string();
    // The engine is its own first argument; the program's path follows, in UTF-8 like the
    // arguments.
    command.argv = {command.program, AnsiToUtf8(program)};
    for (const std::string& argument : arguments)
        command.argv.push_back(AnsiToUtf8(argument));
    command.environment = {"WINEPREFIX=" + PrepareWinePrefix().string(),
                           // No offer to download .NET or HTML engines into a
                           // new prefix, and no debugging chatter.
                           "WINEDLLOVERRIDES=mscoree=;mshtml=", "WINEDEBUG=-all"};
    return command;
}

} // namespace win
