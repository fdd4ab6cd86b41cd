#pragma once
// Starting a group's item as its link says.

#include <string_view>

namespace progman {

// Starts the program of item `item` in group `group`: the link's target in
// double quotes followed by its arguments, in the link's working directory.
// Raises a Failure when the link cannot be read or the program not started.
void StartItem(std::string_view group, std::string_view item);

} // namespace progman
