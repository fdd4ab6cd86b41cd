#pragma once
// The self-removal batch script. It waits until remove's program file can be
// deleted (that is, until remove has ended), then deletes the installation
// directory with everything in it, the Start Menu folder and itself.

#include "common/line_list.h"

#include <string_view>

namespace uninstall {

// The script's fixed place, whatever drive the installation is on.
inline constexpr std::string_view kBatchScriptPath = "c:\\gunin.bat";

// True for a drive's root (the only path of the current directory that ends
// with a backslash): its tree is never deleted.
bool IsDriveRoot(std::string_view path);

// How the script takes away the installation directory:
enum class InstallDirRemoval {
    WholeTree,     // with everything still in it
    OnlyWhenEmpty, // only the log, then the folder if nothing else is left
                   // (it holds files the user keeps)
    KeepFolder,    // only the log: the folder is one that must stay
    RemoveLink,    // the folder is a link: the link goes, and nothing that
                   // lies behind it; no wait, as nothing is deleted there
    LeaveAlone,    // the folder is reached through a linked folder: nothing
                   // of it is touched, and no wait
};

// Fills batfile with the script for an installation directory and a Start
// Menu folder. Raises a clear failure when either path holds a double
// quote, which the script could not quote. At a drive root the folder is
// kept whatever the removal asks: a drive's whole tree is never removed.
void BuildBatchScript(LineList& batfile, std::string_view installDir, std::string_view groupFolder,
                      InstallDirRemoval removal = InstallDirRemoval::WholeTree);

// Builds the script and saves it to kBatchScriptPath, replacing an old one.
// Raises "Cannot create file c:\gunin.bat" when it cannot be written.
void WriteBatchScript(LineList& batfile, std::string_view installDir, std::string_view groupFolder,
                      InstallDirRemoval removal = InstallDirRemoval::WholeTree);

// Whether the script's starter waits for it: the window leaves it to run on
// its own; a removal from a shell waits, so that it can tell what stayed.
enum class ScriptWait { None, UntilEnded };

// Starts the saved script minimised in C:\, and lets it run on its own or
// waits until it has ended. A script that cannot be started is passed over
// silently.
void StartBatchScript(ScriptWait wait = ScriptWait::None);

} // namespace uninstall
