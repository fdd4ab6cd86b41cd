#pragma once
// The setup script given on the command line, as a file manager hands over
// the file it opens or a user types it: a file named setup.ini (in any
// letter case) or the folder that holds one. Its folder becomes the source.

#include <string>

struct ScriptArgument {
    // The source folder, a Windows path; empty when the argument is refused.
    std::string folder;
    // Why it is refused, to follow the argument as typed; empty when it is
    // taken.
    std::string refusal;
};

// Reads the argument (UTF-8, a Windows path when it starts with a drive
// letter and a colon, otherwise a host path from the current directory).
// Whether the script is one of ours is left to reading it.
ScriptArgument ReadScriptArgument(const std::string& typed);
