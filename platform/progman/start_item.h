#pragma once
// Starting a group's item as its link says, or any command line.

#include <string_view>

namespace progman {

// Starts the program of item `item` in group `group`: the link's target in
// double quotes followed by its arguments, in the link's working directory.
// Raises a Failure when the link cannot be read or the program not started.
void StartItem(std::string_view group, std::string_view item);

// Starts a command line in a directory (empty: the current one), shown
// normally or minimised. Raises a Failure when it cannot be started.
void StartCommandLine(std::string_view commandLine, std::string_view directory, bool minimized);

} // namespace progman
