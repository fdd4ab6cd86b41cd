// A reconcile of the changed groups brings exactly those groups into the
// desktop's menu (new, changed and gone ones) and leaves every group alone
// whose folder is as its ".directory" file records it.

#include "platform/desktop_menu.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/progman/desktop_menu_update.h"
#include "platform/shell_links.h"
#include "tests/desktop_menu/menu_files.h"
#include "tests/support/temp_root.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

const std::string kPrograms = R"(C:\WINDOWS\Start Menu\Programs\)";
constexpr std::string_view kHandEdit = "\n# edited by hand\n";

fs::path Host(const std::string& windowsPath) {
    return win::ToHostPath(windowsPath).value_or(fs::path());
}

void AddItem(const std::string& group, const std::string& item) {
    TempRoot::writeFile(Host("C:\\" + item + ".exe"), "program");
    win::CreateDirectoryA(kPrograms + group);
    ASSERT_TRUE(win::WriteShellLink(kPrograms + group + "\\" + item + ".lnk",
                                    {"C:\\" + item + ".exe", "", "C:\\", ""}));
}

// Puts a group folder's change time well into the past, as a folder that
// no one touched for a while has; seconds tells one past time from another.
void Settle(const std::string& group, long seconds = 100) {
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Host(kPrograms + group).c_str(), times, 0), 0);
}

fs::path Entry(const std::string& group, const std::string& item) {
    return win::GetDesktopMenuFolders()->applications /
           (win::DesktopMenuPrefix() + group + "-" + item + ".desktop");
}

// Adds a line to an entry, keeping the root's key: only a reconcile that
// looks at the entry's group puts the entry back as it should be.
void EditByHand(const fs::path& entry) {
    TempRoot::writeFile(entry, TempRoot::readFile(entry) + std::string(kHandEdit));
}

bool EditedByHand(const fs::path& entry) {
    return TempRoot::readFile(entry).find(kHandEdit) != std::string::npos;
}

win::DesktopMenuResult ReconcileChanged() {
    return progman::UpdateDesktopMenu(win::DesktopMenuScope::ChangedGroups);
}

// Two settled groups, mirrored, each with one entry edited by hand.
void MakeTwoMirroredGroups() {
    win::InstallSystemPrograms(VANTOREL_BIN_DIR);
    AddItem("Games", "Chess");
    AddItem("Tools", "Edit");
    Settle("Games");
    Settle("Tools");
    ASSERT_TRUE(progman::UpdateDesktopMenu().failures.empty());
    EditByHand(Entry("Games", "Chess"));
    EditByHand(Entry("Tools", "Edit"));
}

struct Case {
    const char* change;
    std::function<void()> make;
    MenuFiles expected;
    // Whether the hand edits of the Games and Tools entries stay.
    bool gamesLeftAlone;
    bool toolsLeftAlone;
};

TEST(ChangedGroupsTest, OnlyTheGroupsThatChangedAreBroughtIntoTheMenu) {
    const std::vector<Case> cases = {
        {"nothing", [] {}, Expected({{"Games", {"Chess"}}, {"Tools", {"Edit"}}}), true, true},
        {"an item added to a group", [] { AddItem("Tools", "Paint"); },
         Expected({{"Games", {"Chess"}}, {"Tools", {"Edit", "Paint"}}}), true, false},
        {"an item added and the time settled",
         [] {
             AddItem("Tools", "Paint");
             Settle("Tools", 50);
         },
         Expected({{"Games", {"Chess"}}, {"Tools", {"Edit", "Paint"}}}), true, false},
        {"a new group", [] { AddItem("Office", "Write"); },
         Expected({{"Games", {"Chess"}}, {"Office", {"Write"}}, {"Tools", {"Edit"}}}), true, true},
        {"a group removed", [] { fs::remove_all(Host(kPrograms + "Tools")); },
         Expected({{"Games", {"Chess"}}}), true, false},
        {"an item removed from a settled group, its time moved",
         [] {
             fs::remove(Host(kPrograms + "Games\\Chess.lnk"));
             AddItem("Games", "Go");
             Settle("Games", 50);
         },
         Expected({{"Games", {"Go"}}, {"Tools", {"Edit"}}}), true, true},
        {"a settled group touched", [] { Settle("Games", 50); },
         Expected({{"Games", {"Chess"}}, {"Tools", {"Edit"}}}), false, true},
        {"the mirror turned off",
         [] { TempRoot::writeFile(win::RootDirectory() / "desktop_menu", "off\n"); }, MenuFiles{},
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const TempRoot root;
        MakeTwoMirroredGroups();
        c.make();
        const win::DesktopMenuResult result = ReconcileChanged();
        EXPECT_TRUE(result.failures.empty());
        EXPECT_EQ(ListMenuFiles(), c.expected);
        if (fs::exists(Entry("Games", "Chess"))) {
            EXPECT_EQ(EditedByHand(Entry("Games", "Chess")), c.gamesLeftAlone);
        }
        if (fs::exists(Entry("Tools", "Edit"))) {
            EXPECT_EQ(EditedByHand(Entry("Tools", "Edit")), c.toolsLeftAlone);
        }
    }
}

// A group whose folder changed within the file system's time step is
// looked at again by every reconcile until its time is settled, as a later
// change could have kept the same time.
TEST(ChangedGroupsTest, AFolderChangedJustNowIsLookedAtUntilItsTimeSettles) {
    const TempRoot root;
    MakeTwoMirroredGroups();
    AddItem("Tools", "Paint");
    ASSERT_TRUE(ReconcileChanged().failures.empty());
    EditByHand(Entry("Tools", "Paint"));
    ASSERT_TRUE(ReconcileChanged().failures.empty());
    EXPECT_FALSE(EditedByHand(Entry("Tools", "Paint")));
    Settle("Tools");
    ASSERT_TRUE(ReconcileChanged().failures.empty()); // records the settled time
    EditByHand(Entry("Tools", "Paint"));
    ASSERT_TRUE(ReconcileChanged().failures.empty());
    EXPECT_TRUE(EditedByHand(Entry("Tools", "Paint")));
}

} // namespace
