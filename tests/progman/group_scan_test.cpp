// Following the groups on disk: every change is found, also one right after
// a scan within the same tick of the clock, and a folder whose change time
// has not moved since it settled is not read again.

#include "platform/progman/group_scan.h"
#include "tests/support/temp_root.h"

#include <chrono>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class GroupScanTest : public RootTest {
  protected:
    fs::path Programs() const { return root.driveC() / "WINDOWS/Start Menu/Programs"; }
    void Item(const std::string& groupAndItem) {
        TempRoot::writeFile(Programs() / (groupAndItem + ".lnk"), "");
    }
    std::vector<progman::GroupListing> Listing() { return scan.groups(); }
    progman::GroupScan scan{Programs()};
};

TEST_F(GroupScanTest, FindsEveryChangeAsItHappens) {
    EXPECT_FALSE(scan.Scan()); // nothing there yet
    Item("games/Zork");
    Item("Apps/Edit");
    TempRoot::writeFile(Programs() / "Apps/notes.txt", "not an item");
    ASSERT_TRUE(scan.Scan());
    EXPECT_EQ(Listing(),
              (std::vector<progman::GroupListing>{{"Apps", {"Edit"}}, {"games", {"Zork"}}}));
    EXPECT_FALSE(scan.Scan());

    // Changes right after a scan, before the clock may have moved on.
    Item("games/ace");
    ASSERT_TRUE(scan.Scan());
    fs::remove(Programs() / "games/Zork.lnk");
    ASSERT_TRUE(scan.Scan());
    fs::remove_all(Programs() / "Apps");
    fs::create_directories(Programs() / "Tools");
    ASSERT_TRUE(scan.Scan());
    EXPECT_EQ(Listing(), (std::vector<progman::GroupListing>{{"games", {"ace"}}, {"Tools", {}}}));
    EXPECT_FALSE(scan.Scan());
}

TEST_F(GroupScanTest, ASettledFolderWhoseTimeHasNotMovedIsNotReadAgain) {
    Item("Games/Zork");
    const fs::path folder = Programs() / "Games";
    const auto longAgo = fs::last_write_time(folder) - std::chrono::hours(1);
    fs::last_write_time(folder, longAgo);
    ASSERT_TRUE(scan.Scan());

    // A change that leaves the folder's time where it was is not looked for;
    // once the time moves, it is found.
    Item("Games/Ace");
    fs::last_write_time(folder, longAgo);
    EXPECT_FALSE(scan.Scan());
    EXPECT_EQ(Listing(), (std::vector<progman::GroupListing>{{"Games", {"Zork"}}}));
    fs::last_write_time(folder, longAgo + std::chrono::seconds(1));
    EXPECT_TRUE(scan.Scan());
    EXPECT_EQ(Listing(), (std::vector<progman::GroupListing>{{"Games", {"Ace", "Zork"}}}));
}

} // namespace
