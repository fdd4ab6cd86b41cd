#pragma once
// Starting an entry's RUN or SETUP file. Both are command lines used as typed,
// started in the directory that the text itself names: everything up to and
// including its last backslash. When an argument holds a backslash that text
// names no folder, and the program starts in the folder of its own program
// file instead. A start that fails says why, in plain words and with what to
// do; the launcher shows that to the user.

#include "platform/dosbox_settings.h"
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

// What came of a start: true when the program was started; otherwise why
// not (Windows-1252 text, as the system gave it).
struct StartResult {
    bool started = false;
    std::string failure;
    explicit operator bool() const { return started; }
};

// Makes the start, waits if it asks for that, and closes both handles at
// once.
StartResult StartProgram(const ProgramStart& start);

// The Run and Setup actions on the current entry's texts, a DOS program
// with the entry's own DOSBox settings over the common ones and its own disc
// set, if any. Not started, with no reason, when the text asks for no start
// (an empty text, "none").
StartResult RunEntry(std::string_view runFile,
                     const std::vector<win::DosBoxSetting>& dosSettings = {},
                     const win::OwnDiscDrive* discs = nullptr);
StartResult SetupEntry(std::string_view setupFile,
                       const std::vector<win::DosBoxSetting>& dosSettings = {},
                       const win::OwnDiscDrive* discs = nullptr);

// The kind of program that a command line starts, as the start tells it
// from the file: "DOS", "16-bit Windows", "32-bit Windows", "64-bit
// Windows", "OS/2", "host", "batch", "unknown" (any other file, or a Windows
// program that cannot run anywhere here) or "missing" (no file).
std::string ProgramKindText(std::string_view command);

// What the launcher says of an entry's start that failed, without a full
// stop: "The entry NAME: COMMAND could not be started: REASON".
std::string StartFailureText(std::string_view entryName, std::string_view command,
                             const StartResult& result);
