#pragma once
// The copies that the walk over a setup script tries, worked out without
// copying anything, so that where an install would write can be judged
// before it starts.

#include "common/line_list.h"
#include "installer/logic/copy_walk.h"

#include <cstddef>
#include <string>
#include <vector>

struct ScriptCopy {
    std::size_t line; // the file line's number
    std::string source;
    std::string destination;
    std::string targetPrefix; // its section's target, ending the log when the copy fails
};

struct ScriptPlan {
    std::vector<ScriptCopy> copies;
    std::string lastTargetPrefix; // the last header's target: the log's directory line
};

// Every file line of lines 4 to the last, in order, with the paths the walk
// copies it between: a header (':') switches copying on, an empty line off,
// and a header met while copying is first a file line.
ScriptPlan PlanScript(const LineList& script, const InstallDirectories& directories);
