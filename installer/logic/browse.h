#pragma once
// The text rules of the main window's two browse buttons and the folder
// picker's answer.

#include <string>
#include <string_view>

// Where the destination browse points the picker before it shows.
inline constexpr const char* DestinationBrowseStart = "c:\\";

// The drive the picker preselects: the field's first character, or "c" for an
// empty field.
std::string PreselectedDrive(std::string_view field);

// The picker's answer after Select; anything else (Cancel) leaves the field.
inline constexpr const char* PickerSelectAnswer = "s";
inline constexpr const char* PickerCancelAnswer = "c";
bool PickerSelected(std::string_view answer);

// The destination for a chosen folder: the folder without a root's trailing
// backslash, followed by line 0 of the setup script as written, so that the
// chosen folder becomes the parent of the product's own folder.
std::string DestinationInFolder(std::string_view folder, std::string_view line0);
