// The icons of Program Manager's items follow their programs' files: items
// of one program share its icon, and a program file that changed is looked
// at again for the items that come after the change.

#include "platform/progman/group_window.h"
#include "platform/progman/progman_window.h"
#include "platform/progman/program_groups.h"
#include "tests/support/temp_root.h"

#include <QListView>
#include <gtest/gtest.h>

namespace {

class ProgmanIconsTest : public RootTest {
  protected:
    // The icon of an item of group "Tools", by its place in the group.
    qint64 IconOf(ProgmanWindow& window, const std::string& item) {
        GroupWindow* tools = window.groupWindow("Tools");
        const auto& items = tools->items();
        const auto row = std::find(items.begin(), items.end(), item) - items.begin();
        return tools->view()
            ->model()
            ->index(static_cast<int>(row), 0)
            .data(Qt::DecorationRole)
            .value<QIcon>()
            .cacheKey();
    }

    progman::ProgramGroups groups;
};

TEST_F(ProgmanIconsTest, AProgramThatChangedIsLookedAtAgain) {
    // An MZ executable without a Windows header.
    const std::string dos =
        "MZ" + std::string(0x3A, '\0') + std::string("\x40\0\0\0", 4) + std::string(20, '\0');
    TempRoot::writeFile(root.driveC() / "t/prog.exe", "plain text");
    TempRoot::writeFile(root.driveC() / "t/other.exe", dos);
    groups.RunTransaction(R"([CreateGroup(Tools)][AddItem(c:\t\prog.exe,A)])"
                          R"([AddItem(c:\t\prog.exe,B)][AddItem(c:\t\other.exe,Dos)])");
    ProgmanWindow window(root.driveC() / "WINDOWS/Start Menu/Programs");
    EXPECT_EQ(IconOf(window, "A"), IconOf(window, "B"));
    EXPECT_NE(IconOf(window, "A"), IconOf(window, "Dos"));

    // The program becomes a DOS program; an item added now shows it as one.
    TempRoot::writeFile(root.driveC() / "t/prog.exe", dos);
    groups.RunTransaction(R"([ShowGroup(Tools)][AddItem(c:\t\prog.exe,C)])");
    window.Refresh();
    EXPECT_EQ(IconOf(window, "C"), IconOf(window, "Dos"));
}

} // namespace
