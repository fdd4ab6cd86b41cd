/*
 * Each Scan walks the folders under the programs folder and pairs them by ANSI name with what the
 * previous scan kept, carrying a listing over or reading it anew. The new groups_ and times_ are
 * built aside and put in place together at the end, so every name in one has its entry in the
 * other.
 */
#include "platform/progman/group_scan.h"

#include "common/text_order.h"
#include "platform/ansi.h"
#include "platform/time_stamps.h"

#include <algorithm>
#include <chrono>

namespace fs = std::filesystem;

namespace progman {

GroupScan::GroupScan(fs::path programsFolder) : programsFolder_(std::move(programsFolder)) {}

bool GroupScan::Scan() {
    // Taken before any folder is read, so the kept reading time is never later than the real one
    // and the gap given to IsSettledStamp is not overstated.
    const fs::file_time_type now = fs::file_time_type::clock::now();
    std::unordered_map<std::string, std::size_t> previous;
    for (std::size_t i = 0; i < groups_.size(); ++i)
        previous.emplace(groups_[i].name, i);

    std::vector<GroupListing> groups;
    std::unordered_map<std::string, Times> times;
    bool changed = false;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(programsFolder_, error)) {
        if (!entry.is_directory(error))
            continue;
        std::string name = win::Utf8ToAnsi(entry.path().filename().string());
        std::error_code timeError;
        const fs::file_time_type changedAt = fs::last_write_time(entry.path(), timeError);
        const auto found = previous.find(name);
        if (found != previous.end() && !timeError) {
            const Times& seen = times_.at(name);
            // A folder whose stamp was settled when its items were read is
            // known to be as read.
            if (seen.changed == changedAt && win::IsSettledStamp(seen.listed - changedAt)) {
                times.emplace(name, seen);
                groups.push_back(std::move(groups_[found->second]));
                previous.erase(found); // taken: a second folder of that name is read
                continue;
            }
        }
        GroupListing listing{name, ListGroupItems(entry.path())};
        changed = changed || found == previous.end() || groups_[found->second] != listing;
        times.emplace(std::move(name), Times{changedAt, now});
        groups.push_back(std::move(listing));
    }
    // A vanished group is met nowhere in the loop, so only the count shows it: A and B before and
    // A alone now gives 1 against 2. A group that came in its place has already set changed.
    changed = changed || groups.size() != groups_.size();
    std::sort(groups.begin(), groups.end(), [](const GroupListing& a, const GroupListing& b) {
        return TextLess(a.name, b.name);
    });
    groups_ = std::move(groups);
    times_ = std::move(times);
    return changed;
}

} // namespace progman
