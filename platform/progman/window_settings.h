#pragma once
// What Program Manager remembers between runs in a small file under the
// root: its own place, Minimize on Use, and where each group window was and
// whether it was open, minimised or maximised. One setting a line:
//   MinimizeOnUse=1
//   Window=x y width height
//   Group=state x y width height name     (state: normal, minimized, maximized)
// Lines it does not know are skipped, so an older or damaged file still opens.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace progman {

struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Placement&) const = default;
};

enum class GroupState { Normal, Minimized, Maximized };

struct GroupPlacement {
    std::string group; // folder name
    GroupState state = GroupState::Normal;
    Placement place;
    bool operator==(const GroupPlacement&) const = default;
};

struct WindowSettings {
    bool minimizeOnUse = false;
    std::optional<Placement> window;
    std::vector<GroupPlacement> groups;
    bool operator==(const WindowSettings&) const = default;
};

// Missing or unreadable: the defaults.
WindowSettings ReadWindowSettings(const std::filesystem::path& file);
// Written whole into a temporary file beside the file and renamed over it.
// Nothing is written when the file's folder is gone (the root being
// removed), and false is returned; false too when the file cannot be
// written, which leaves the old file as it was and no temporary file.
bool WriteWindowSettings(const std::filesystem::path& file, const WindowSettings& settings);

// The place made to lie within area: no larger than it, and moved inside
// it. A damaged or stale file can make no window larger than the screen or
// put one where it cannot be seen.
Placement FitInto(const Placement& place, const Placement& area);

} // namespace progman
