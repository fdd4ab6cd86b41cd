/*
 * Turns the window settings into lines of text and back, and fits a stored place into an area.
 * Reading takes each line by itself, so a bad one costs only its own setting, while writing builds
 * the whole text before it touches the file. Both directions use kStates for the state names, and
 * PlacementText writes the four numbers in the order in which ReadPlacement takes them.
 */
#include "platform/progman/window_settings.h"

#include "platform/host_files_internal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace progman {
namespace {

constexpr std::array<std::pair<GroupState, std::string_view>, 3> kStates = {{
    {GroupState::Normal, "normal"},
    {GroupState::Minimized, "minimized"},
    {GroupState::Maximized, "maximized"},
}};

// Leaves the stream just after the height, where ReadGroup goes on to the name. Negative x and y
// are accepted, but "10 20 0 300" is refused for its zero width.
std::optional<Placement> ReadPlacement(std::istream& in) {
    Placement place;
    if (!(in >> place.x >> place.y >> place.width >> place.height) || place.width <= 0 ||
        place.height <= 0)
        return std::nullopt;
    return place;
}

std::optional<GroupPlacement> ReadGroup(std::string_view value) {
    std::istringstream in{std::string(value)};
    std::string stateName;
    in >> stateName;
    GroupPlacement group;
    // Needed because a new GroupPlacement already says Normal, so an unknown state name could not
    // be told from "normal" by the state alone.
    bool known = false;
    for (const auto& [state, name] : kStates)
        if (stateName == name) {
            group.state = state;
            known = true;
        }
    const auto place = ReadPlacement(in);
    if (!known || !place)
        return std::nullopt;
    group.place = *place;
    // For "normal 10 20 300 200 My Tools" this leaves "My Tools" for getline.
    in.get(); // the one blank before the name, which may itself hold blanks
    std::getline(in, group.group);
    if (group.group.empty())
        return std::nullopt;
    return group;
}

std::string PlacementText(const Placement& place) {
    return std::to_string(place.x) + " " + std::to_string(place.y) + " " +
           std::to_string(place.width) + " " + std::to_string(place.height);
}

} // namespace

// When a key is repeated the last MinimizeOnUse or Window line counts, even a Window line that
// cannot be read, which clears the place. Group lines add up in file order.
WindowSettings ReadWindowSettings(const fs::path& file) {
    WindowSettings settings;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only the first equals sign divides the line, so a group name may contain others.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string_view key = std::string_view(line).substr(0, equals);
        const std::string_view value = std::string_view(line).substr(equals + 1);
        if (key == "MinimizeOnUse") {
            settings.minimizeOnUse = value == "1";
        } else if (key == "Window") {
            std::istringstream placeText{std::string(value)};
            settings.window = ReadPlacement(placeText);
        } else if (key == "Group") {
            if (auto group = ReadGroup(value))
                settings.groups.push_back(std::move(*group));
        }
    }
    return settings;
}

bool WriteWindowSettings(const fs::path& file, const WindowSettings& settings) {
    std::error_code error;
    if (!fs::is_directory(file.parent_path(), error))
        return false;
    std::string text = "MinimizeOnUse=" + std::string(settings.minimizeOnUse ? "1" : "0") + "\r\n";
    if (settings.window)
        text += "Window=" + PlacementText(*settings.window) + "\r\n";
    for (const GroupPlacement& group : settings.groups) {
        std::string_view state;
        for (const auto& [known, name] : kStates)
            if (known == group.state)
                state = name;
        text += "Group=" + std::string(state) + " " + PlacementText(group.place) + " " +
                group.group + "\r\n";
    }
    // A failed write (a full disk) leaves the old file as it was and no
    // temporary file beside it.
    return win::detail::ReplaceFile(
        file.string(), 0644, win::detail::Durability::Now,
        [&text](int fd) { return win::detail::WriteAll(fd, text.data(), text.size()); });
}

Placement FitInto(const Placement& place, const Placement& area) {
    // In 64 bits: a place read from the file may be near the ends of int.
    auto fit = [](std::int64_t start, std::int64_t length, std::int64_t areaStart,
                  std::int64_t areaLength) {
        // The inner max keeps the upper bound at 1 or more for an empty area; clamp is undefined
        // when its bounds are crossed.
        length = std::clamp<std::int64_t>(length, 1, std::max<std::int64_t>(areaLength, 1));
        // A start of 900 and a length of 400 in an area from 0 to 1024 give a start of 624. The
        // max guards the bounds again: an area of length 0 still gets a length of 1, which would
        // put the end before areaStart.
        start = std::clamp<std::int64_t>(start, areaStart,
                                         std::max(areaStart, areaStart + areaLength - length));
        return std::pair{static_cast<int>(start), static_cast<int>(length)};
    };
    const auto [x, width] = fit(place.x, place.width, area.x, area.width);
    const auto [y, height] = fit(place.y, place.height, area.y, area.height);
    return {x, y, width, height};
}

} // namespace progman
