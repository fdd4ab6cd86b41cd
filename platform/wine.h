#pragma once
// Windows programs run in Wine, in a prefix of their own under the root
// (the root's `wine` folder), made on first use. Wine keeps its drive letters
// as links in the prefix's `dosdevices` folder; before each start they are
// made to match the stand-in's drives, so a Windows program sees the same
// paths under Wine as under the stand-in. A drive that is a disc image is
// given Wine's drive type for it (CD-ROM or floppy) in the prefix's
// registry, through Wine's own reg program, whenever the types change; Wine
// takes it when its server for the prefix next starts.
//
// Debian's Wine (the `wine` command in /usr/bin) has a loader for each width
// of program in /usr/lib/wine: `wine64` for 64-bit programs and `wine` for
// 32-bit and 16-bit ones, the latter from the package wine32, which needs
// Debian's i386 architecture and a kernel that runs 32-bit programs. When the
// engine has those loaders beside it so, the loader that fits the program is
// started; any other engine starts every Windows program itself.
//
// Wine's menu builder is turned off, so Wine puts no menu entries of its own
// into the desktop's menu: the stand-in's Program Manager groups are mirrored
// there already.

#include "platform/runners.h"
#include "platform/win_types.h"

#include <filesystem>
#include <string>
#include <vector>

namespace win {

// The prefix, with one "x:" link in `dosdevices` for each drive of the
// stand-in, pointing at its host directory; links of letters that are no
// longer mapped are removed, Wine's other devices left alone.
std::filesystem::path PrepareWinePrefix();

// The host program that starts a Windows program of a binary type
// (program_kind.h) on the engine given: the loader that fits it, or the
// engine itself. An empty loader when the program cannot run here, with the
// reason in plain words and what to do.
struct WineLoader {
    std::filesystem::path program;
    std::string failure;
};
WineLoader FindWineLoader(const std::filesystem::path& engine, DWORD binaryType);

// What the host runs to start a Windows program (full Windows path) with its
// arguments on the loader given.
HostCommand WineCommand(const std::filesystem::path& loader, const std::string& program,
                        const std::vector<std::string>& arguments);

// Makes the prefix ready and quiet: sets it up when it is new (Wine's
// wineboot, which fills drive C's Windows folder and writes the registry
// files), then waits until Wine's server for it has ended, so that every
// process of the prefix is gone and the registry files are written. A
// recorded setup calls it before its first snapshot, so that what Wine
// makes of a new prefix is not taken for the setup's, and after it. False
// when Wine is not installed or could not be run.
bool SettleWinePrefix();

// The WINEDLLOVERRIDES that a start sets: the user's own, if any, followed by
// ours, which turn off Wine's menu builder and its offers to download .NET and
// HTML engines. Wine takes the last entry of a DLL, so ours win.
std::string WineDllOverrides(const char* usersOwn);

} // namespace win
