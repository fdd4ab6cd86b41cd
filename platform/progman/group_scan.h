#pragma once
// Following the groups on disk at the cost of one look at each group folder
// per scan: a folder's items are read again only when its change time has
// moved, or while it changed so recently that a later change could still
// carry the same time.

#include "platform/progman/program_groups.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace progman {

class GroupScan {
  public:
    explicit GroupScan(std::filesystem::path programsFolder);

    // Looks at the disk; true when the groups or their items differ from
    // what the last scan found.
    bool Scan();
    // The groups as the last scan found them, in the suite's sorted order.
    const std::vector<GroupListing>& groups() const { return groups_; }

  private:
    struct Times {
        std::filesystem::file_time_type changed; // the folder's change time
        std::filesystem::file_time_type listed;  // when its items were read
    };

    std::filesystem::path programsFolder_;
    std::vector<GroupListing> groups_;
    std::unordered_map<std::string, Times> times_; // by group name
};

} // namespace progman
