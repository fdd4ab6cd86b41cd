#pragma once
// The install run without a window, for a shell: the same steps as the main
// window's start-up and its Install command, with the window's defaults for
// whatever is not given.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

struct UnattendedInstall {
    // Folders as typed: a Windows path when the text starts with a drive
    // letter and a colon, otherwise a host path from the current directory.
    // The source defaults to the current directory; the destination to the
    // one the setup script names.
    std::optional<std::string> source;
    std::optional<std::string> destination;
    // The Start Menu folder (Windows-1252); defaults to the setup script's.
    std::optional<std::string> group;
    // A host file that gets one line appended per file copied and per
    // program group item.
    std::optional<std::filesystem::path> log;
};

// Runs the install and returns the exit status: 0 when everything was
// installed, 1 when the install was refused or failed (or a message said
// that a part of it was not done). Messages go to the stream, each
// failure's with a full stop, as the error box shows it; terminalColumns is
// the stream's terminal width, 0 when it writes to none.
int RunUnattendedInstall(const UnattendedInstall& options, std::ostream& messages,
                         int terminalColumns);
