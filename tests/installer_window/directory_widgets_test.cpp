// The directory list, the drive box and the directory-entry list on their
// own: what they show, where they move the current directory, and what they
// refuse.

#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/ui/directory_entry_list.h"
#include "platform/ui/directory_list.h"
#include "platform/ui/drive_box.h"
#include "tests/installer_window/installer_fixture.h"
#include "tests/support/temp_root.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

class DirectoryWidgets : public RootTest {
  protected:
    // The tree holds what a listing must leave out as well as what it must show: .hidden and
    // file.txt appear in no expected row. The current directory is set last because the directory
    // list and the drive box start from it when constructed.
    DirectoryWidgets() {
        const fs::path setup = root.driveC() / "SETUP";
        for (const char* folder : {"SUB/b", "SUB/Alpha", "SUB/.hidden", "OTHER"})
            fs::create_directories(setup / folder);
        TempRoot::writeFile(setup / "SUB" / "file.txt", "x");
        fs::create_directories(root.path() / "d" / "APPS");
        root.mapDrive('D', root.path() / "d");
        EXPECT_TRUE(win::SetCurrentDirectoryA("C:\\SETUP\\SUB"));
    }

    static Names Rows(const win::DirectoryList& list) {
        Names rows;
        for (int i = 0; i < list.count(); ++i)
            rows.push_back(list.item(i)->text().toStdString());
        return rows;
    }
};

// Two blanks stand for one level: SETUP has two, SUB four, its subfolders six. The path down shows
// no siblings, so OTHER is absent, and the selected row 2 is the current folder SUB.
TEST_F(DirectoryWidgets, DirectoryListShowsThePathDownThenTheSubfolders) {
    win::DirectoryList list;
    EXPECT_EQ(list.Directory(), "C:\\SETUP\\SUB");
    EXPECT_EQ(Rows(list), (Names{"C:\\", "  SETUP", "    SUB", "      Alpha", "      b"}));
    EXPECT_EQ(list.currentRow(), 2);
}

TEST_F(DirectoryWidgets, DirectoryListEntersARowAndMakesItCurrent) {
    struct Case {
        const char* row;
        const char* directory;
        Names rows;
    };
    const Case cases[] = {
        {"Alpha", "C:\\SETUP\\SUB\\Alpha", {"C:\\", "  SETUP", "    SUB", "      Alpha"}},
        {"SETUP", "C:\\SETUP", {"C:\\", "  SETUP", "    OTHER", "    SUB"}},
        {"C:\\", "C:\\", {"C:\\", "  SETUP", "  WINDOWS"}},
    };
    // Each case gets a fresh list, built after the current directory is reset, since a list reads
    // it on construction. The list is shown at a fixed size so that the double click has a real
    // row to land on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\SETUP\\SUB"));
        win::DirectoryList list;
        list.resize(200, 300);
        list.show();
        DoubleClickRow(list, c.row);
        EXPECT_EQ(list.Directory(), c.directory);
        EXPECT_EQ(win::GetCurrentDirectoryA(255), c.directory);
        EXPECT_EQ(Rows(list), c.rows);
    }
}

// A refused folder must leave three things alone: the list's own directory, the program's current
// directory and the DirectoryChanged signal.
TEST_F(DirectoryWidgets, DirectoryListRefusesAMissingFolderAndStays) {
    win::DirectoryList list;
    QSignalSpy changes(&list, &win::DirectoryList::DirectoryChanged);
    try {
        list.SetDirectory("C:\\SETUP\\NOWHERE");
        FAIL() << "no failure raised";
    } catch (const win::Failure& failure) {
        EXPECT_STREQ(failure.what(), "Cannot enter folder C:\\SETUP\\NOWHERE");
    }
    EXPECT_EQ(list.Directory(), "C:\\SETUP\\SUB");
    EXPECT_EQ(win::GetCurrentDirectoryA(255), "C:\\SETUP\\SUB");
    EXPECT_EQ(changes.count(), 0);
}

// Each drive remembers its own current directory. C stays at C:\SETUP\SUB while D goes from its
// root to D:\APPS, and returning to either letter finds the folder it was left in.
TEST_F(DirectoryWidgets, DirectoryListMovesOnlyToAnotherDrive) {
    win::DirectoryList list;
    list.SetDrive('c'); // the same drive in another case
    EXPECT_EQ(list.Directory(), "C:\\SETUP\\SUB");

    list.SetDrive('d'); // never visited: its root
    EXPECT_EQ(list.Directory(), "D:\\");
    // A relative name, resolved against D:\.
    list.SetDirectory("APPS");
    list.SetDrive('C'); // back to where drive C was left
    EXPECT_EQ(list.Directory(), "C:\\SETUP\\SUB");
    list.SetDrive('D'); // and drive D kept its own current directory
    EXPECT_EQ(list.Directory(), "D:\\APPS");
    EXPECT_EQ(win::GetCurrentDirectoryA(255), "D:\\APPS");
}

TEST_F(DirectoryWidgets, DriveBoxRaisesItsChangeOnlyForADifferentDrive) {
    win::DriveBox box;
    EXPECT_EQ(box.Drive(), 'c');
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), "c:");
    EXPECT_EQ(box.itemText(1), "d:");
    EXPECT_EQ(box.itemText(2), "z:");

    QSignalSpy changes(&box, &win::DriveBox::DriveChanged);
    // Here changes is the running total, not the count per step: c to d makes 1, D and the
    // unmapped q leave it at 1, z makes 2.
    struct Step {
        char letter;
        char shown;
        int changes;
    };
    const Step steps[] = {
        {'C', 'c', 0}, {'d', 'd', 1}, {'D', 'd', 1}, {'q', 'd', 1}, {'z', 'z', 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.letter);
        box.SetDrive(step.letter);
        EXPECT_EQ(box.Drive(), step.shown);
        EXPECT_EQ(box.currentText().toStdString(), (std::string{step.shown, ':'}));
        EXPECT_EQ(changes.count(), step.changes);
    }
}

// The box starts on c:, so one key press reaches d:, which raises the signal just as SetDrive
// does.
TEST_F(DirectoryWidgets, DriveBoxPickedByHandRaisesItsChange) {
    win::DriveBox box;
    box.show();
    QSignalSpy changes(&box, &win::DriveBox::DriveChanged);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Down); // the next drive, as the user chooses it
    EXPECT_EQ(box.Drive(), 'd');
    EXPECT_EQ(changes.count(), 1);
}

// Entries wear brackets and include the two dot entries, so SUB with two subfolders counts four;
// SubfolderNames drops the brackets and the dot entries. The second path is relative to the folder
// entered by the first, which turns ..\OTHER into C:\SETUP\OTHER.
TEST_F(DirectoryWidgets, EntryListListsTheFolderAndEntersIt) {
    win::DirectoryEntryList entries;
    entries.SetDirectory("C:\\SETUP\\SUB");
    EXPECT_EQ(entries.Entries(), (Names{"[.]", "[..]", "[Alpha]", "[b]"}));
    EXPECT_EQ(entries.SubfolderNames(), (Names{"Alpha", "b"}));
    EXPECT_EQ(entries.count(), 4);
    EXPECT_EQ(win::GetCurrentDirectoryA(255), "C:\\SETUP\\SUB");

    entries.SetDirectory("..\\OTHER");
    EXPECT_EQ(entries.Entries(), (Names{"[.]", "[..]"}));
    EXPECT_TRUE(entries.SubfolderNames().empty());
    EXPECT_EQ(win::GetCurrentDirectoryA(255), "C:\\SETUP\\OTHER");
}

// The failed call must not clear the list: the entries still match the folder that stays current.
TEST_F(DirectoryWidgets, EntryListRefusesAMissingFolderAndKeepsItsEntries) {
    win::DirectoryEntryList entries;
    entries.SetDirectory("C:\\SETUP\\SUB");
    EXPECT_THROW(entries.SetDirectory("C:\\SETUP\\NOWHERE"), win::Failure);
    EXPECT_EQ(entries.SubfolderNames(), (Names{"Alpha", "b"}));
    EXPECT_EQ(win::GetCurrentDirectoryA(255), "C:\\SETUP\\SUB");
}

} // namespace
