#pragma once
// Creating a directory with every missing level above it.

#include <string>
#include <string_view>
#include <vector>

// Creates the directory a path names, outermost missing level first. A
// trailing backslash is dropped; a bare drive ("c:"), an empty text or a
// directory that exists creates nothing. Failures are silent: copies into a
// directory that could not be made fail on their own. Returns the
// directories it made, outermost first.
std::vector<std::string> ForceDirectories(std::string_view path);
