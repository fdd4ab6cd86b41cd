#pragma once
// Starting an entry's RUN or SETUP file. Both are command lines used as typed,
// started in the directory that the text itself names: everything up to and
// including its last backslash. When an argument holds a backslash that text
// names no folder, and the program starts in the folder of its own program
// file instead. A start that fails is silent.

#include "platform/processes.h"

#include <optional>
#include <string>
#include <string_view>

// The text up to and including its last backslash; empty when it has none.
std::string WorkingDirectoryOf(std::string_view command);
// The directory a command line starts in: the text up to its last
// backslash when that is an existing folder (or empty), otherwise the
// folder of the program file that the start finds in the command line.
std::string StartDirectoryOf(std::string_view command);

// One start as the launcher asks the system for it.
struct ProgramStart {
    std::string commandLine;
    std::string directory;
    win::DWORD creationFlags = 0;
    win::STARTUPINFOA startup;
    // Setup waits until the started program first waits for input.
    bool waitForInputIdle = false;
};

// The start that Run makes of a RUN file; none for an empty one.
std::optional<ProgramStart> RunStartOf(std::string_view runFile);
// The start that Setup makes of a SETUP file; none for an empty one or for
// exactly "none" (any other letter case is started like any other text).
std::optional<ProgramStart> SetupStartOf(std::string_view setupFile);

// Makes the start, waits if it asks for that, and closes both handles at
// once. True when the program was started.
bool StartProgram(const ProgramStart& start);

// The Run and Setup actions on the current entry's texts. True when a
// program was started; the launcher itself shows nothing either way.
bool RunEntry(std::string_view runFile);
bool SetupEntry(std::string_view setupFile);
