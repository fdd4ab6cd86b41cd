#pragma once
// The help macros the engine carries out. A macro text holds one or more
// macros separated by ';'. JumpID("file","id") (or JI) shows the topic with
// that id; an empty file name means the file the macro runs on, and an
// empty id names no topic, so the window stays as it is. Macros naming
// another file, and all other macros, are left alone.

#include <string>
#include <string_view>
#include <vector>

struct HelpJump {
    std::string file;
    std::string topic;
};

// The jumps of a macro text, in order; the macros that are no jump are
// dropped.
std::vector<HelpJump> ParseJumps(std::string_view macros);
