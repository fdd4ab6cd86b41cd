#pragma once
// Whether a file is a setup script of ours, checked before anything is
// installed from it. Another installer's setup.ini, or one of ours with a
// slip of the pen, would otherwise install into made-up folders: its first
// line read as the destination, a mistyped header taken as a folder
// relative to wherever the installer stands.
//
// Lines are numbered from 0, as the script's fixed lines are:
// - 0: a backslash and the destination's folder below c:\program files
//   (\Skyline, or \Games\Skyline);
// - 1 and 2, the Start Menu folder and the title, are Install's to check;
// - 3: the main program file, a path within the destination folder;
// - 4: the settings file's name without ".ini", a single name;
// - every later line that begins with ':' is a section header: ":install",
//   ":win", ":win\system", ":ini" (a settings section, which a later line
//   beginning with ':' ends) or a folder, which ends with a backslash.
// Names are those Windows can use: not empty, not dots only, without the
// characters it forbids in names.

#include "common/line_list.h"

#include <string_view>

// Raises a Failure that names the script's path and the first line that
// is out of form, by its number and text, and says what the line must be.
void RequireSetupScript(const LineList& ini, std::string_view path);
