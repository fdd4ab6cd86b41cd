#pragma once
// The help engine, client side (WinHelpA). The engine is the stand-in's
// helper program `winhelp`, serving the DDE service and topic "WINHELP";
// WinHelpA starts it when it is not running (C:\WINDOWS\WINHELP.EXE, as
// Program Manager is started) and hands it one request per call. The engine
// keeps one window for each help file and brings it forward when the same
// file is asked for again.

#include "platform/win_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_COMMAND = 0x0102;

// Shows a help file: HELP_CONTENTS shows its contents topic; HELP_COMMAND
// runs the help macro in `macro` on it (the engine's window for the file is
// opened first when there is none). owner is the asking window; the help
// window is not tied to it. False when the file does not exist, the command
// is neither of the two, or the engine could not be reached.
bool WinHelpA(const void* owner, std::string_view helpFile, UINT command,
              std::string_view macro = {});

// One request as it travels to the engine: the command, the help file's
// full Windows path and, for HELP_COMMAND, the macro, one a line.
struct HelpRequest {
    UINT command = 0;
    std::string helpFile;
    std::string macro;
};
std::vector<std::string> HelpRequestLines(const HelpRequest& request);
// The request in an execute transaction's text (those lines, each ended by
// CR LF); nullopt for anything else.
std::optional<HelpRequest> ParseHelpRequest(std::string_view text);

} // namespace win
