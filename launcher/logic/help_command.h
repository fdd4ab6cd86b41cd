#pragma once
// The Help command: the launcher's help file, tess.hlp in its install
// directory, shown by the help engine at its contents.

#include <string>
#include <string_view>

// The install directory followed by "\tess.hlp".
std::string HelpFilePath(std::string_view installDirectory);

// Nothing when no file exists at the help file's path. Otherwise asks the
// help engine for the file's contents and, when that succeeded, hands it the
// macro JumpID("","") (no file, no topic). owner is the asking window. True
// when the contents were asked for successfully.
bool ShowHelp(const void* owner, std::string_view installDirectory);
