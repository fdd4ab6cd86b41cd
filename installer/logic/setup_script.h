#pragma once
// The setup script as the main window uses it: reading it at start, the
// default destination, the Start Menu folders' place, and Install's change to
// line 1.

#include "common/line_list.h"

#include <string>
#include <string_view>

// Read from the current directory at start.
inline constexpr const char* SetupScriptName = "setup.ini";

// The full path of the setup script in a folder (a root keeps its one
// backslash: D:\setup.ini), so that a message names the very file tried.
std::string SetupScriptPath(std::string_view folder);

// "c:\program files" followed by line 0 exactly as written.
std::string DefaultDestination(const LineList& ini);

// The folder whose subfolders are the existing Start Menu folders.
std::string StartMenuProgramsFolder(std::string_view windowsDirectory);

// Line 1 becomes the Start Menu folder chosen at Install, unchanged: the old
// line is deleted and the folder inserted in its place.
void ReplaceStartMenuFolder(LineList& ini, std::string folder);
