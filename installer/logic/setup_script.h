#pragma once
// The setup script as the main window uses it: reading it at start, the
// default destination, the Start Menu folders' place, and Install's change to
// line 1.

#include "common/line_list.h"

#include <cstddef>
#include <string>
#include <string_view>

// Read from the current directory at start.
inline constexpr const char* SetupScriptName = "setup.ini";
// Lines 0 to 4 are the fixed lines every script has.
inline constexpr std::size_t CompleteScriptLines = 5;

// Raises a Failure naming setup.ini and saying how many lines it lacks when
// the script is shorter than its fixed lines, so that nothing reads a line
// that is not there.
void RequireCompleteScript(const LineList& ini);

// "c:\program files" followed by line 0 exactly as written.
std::string DefaultDestination(const LineList& ini);

// The folder whose subfolders are the existing Start Menu folders.
std::string StartMenuProgramsFolder(std::string_view windowsDirectory);

// Line 1 becomes the Start Menu folder chosen at Install, unchanged: the old
// line is deleted and the folder inserted in its place.
void ReplaceStartMenuFolder(LineList& ini, std::string folder);
