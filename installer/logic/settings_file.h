#pragma once
// The application settings file in the Windows directory: it tells the
// installed product where it was installed, and holds the paths the
// script's ":ini" sections ask for.

#include "common/line_list.h"

#include <string>

// Its path: the Windows directory, "\", script line 4 and ".ini".
std::string SettingsFilePath(const std::string& windowsDirectory, const LineList& script);

// Its lines: ":run", the destination directory, then for every ":ini"
// section in script order one line per entry that yields one ('>' the
// Windows directory, '~' the destination followed by the rest of the entry).
// A section ends at the next line starting with ':' or at the end of the
// script.
LineList BuildSettingsFile(const LineList& script, const std::string& destination,
                           const std::string& windowsDirectory);
