// The DOS Settings window, opened as a user opens it: a right click on an
// item of the DOS list, "File", "DOS Settings"; its rows, an edit, Save; and
// the entry then run by double click in DOSBox, renamed through the editor
// and saved, deleted and saved.

#include "launcher/windows/name_list.h"
#include "tests/launcher_window/launcher_fixture.h"
#include "tests/processes/hello_programs.h"
#include "tests/shell/shell_program.h"
#include "tests/support/modal.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Plain first, then Small, both running MACHINE.COM from folders of their
// own.
const char kMachines[] = "Plain\r\nC:\\GAMES\\PLAIN\\MACHINE.COM\r\nNONE\r\n \r\n"
                         "Small\r\nC:\\GAMES\\SMALL\\MACHINE.COM\r\nNONE\r\n \r\n";

class SettingsWindow : public LauncherFixture {
  protected:
    fs::path EntrySettingsFile() const { return Windows() / "dosset.ini"; }

    QPoint ItemCentre(int index) const {
        return main.doslist->visualRect(main.doslist->model()->index(index, 0)).center();
    }

    // A right click on the item as Qt gives it to the list: the press, then
    // the context menu event at the same place.
    void RightClickItem(int index) {
        const QPoint at = ItemCentre(index);
        QWidget* area = main.doslist->viewport();
        QTest::mousePress(area, Qt::RightButton, {}, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, area->mapToGlobal(at));
        QApplication::sendEvent(area, &menu);
        QTest::mouseRelease(area, Qt::RightButton, {}, at);
    }

    // Clicks "File" and then "DOS Settings" in the open list menu.
    void ChooseDosSettings() {
        ASSERT_TRUE(main.dospopup->isVisible());
        QAction* file = main.dospopup->actions().front();
        ASSERT_EQ(file->text(), "File");
        QTest::mouseClick(main.dospopup, Qt::LeftButton, {},
                          main.dospopup->actionGeometry(file).center());
        QMenu* items = file->menu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return items->isVisible(); }));
        QTest::mouseClick(items, Qt::LeftButton, {},
                          items->actionGeometry(main.dpsettings).center());
    }

    // The row of a setting in the window's grid, or -1.
    int RowOf(const QString& name) const {
        QTableWidget* grid = windows.dossettings.grid;
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 0)->text() == name)
                return row;
        return -1;
    }

    // Types a text into a cell as a user does: a double click, the keys, Enter.
    void TypeInto(int row, int column, const QString& text) {
        QTableWidget* grid = windows.dossettings.grid;
        const QPoint at = grid->visualItemRect(grid->item(row, column)).center();
        // The double click's first press, which QTest leaves out.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : grid->viewport()->findChildren<QLineEdit*>())
            if (open->isVisible())
                editor = open;
        ASSERT_TRUE(editor) << "no cell editor opened at row " << row;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    void CopyMachines() {
        for (const char* folder : {"GAMES/SMALL", "GAMES/PLAIN"}) {
            fs::create_directories(root.driveC() / folder);
            fs::copy_file(HelloProgram("MACHINE.COM"), root.driveC() / folder / "MACHINE.COM");
        }
    }

    // Opens the window on Small by right click and gives it a machine and
    // a memory size of its own.
    void GiveSmallItsOwnSettings() {
        ClickTab(0);
        ClickItem(main.doslist, 1);
        RightClickItem(1);
        // The right click leaves the selection as it was.
        EXPECT_EQ(main.doslist->ItemIndex(), 1);
        bool shown = false;
        WhenModalShows([&](QWidget* window) {
            ASSERT_EQ(window, &windows.dossettings);
            shown = true;
            EXPECT_EQ(windows.dossettings.Label1->text(), "DOSBox settings of Small");
            QTableWidget* grid = windows.dossettings.grid;
            const int memory = RowOf("dosbox.memsize");
            const int machine = RowOf("dosbox.machine");
            const int fullscreen = RowOf("sdl.fullscreen");
            ASSERT_GE(memory, 0);
            ASSERT_GE(machine, 0);
            ASSERT_GE(fullscreen, 0);
            // Beside each, what every program gets: the root's dosbox.conf
            // ("fullscreen=false" in the one written on first use), else
            // DOSBox's own default.
            EXPECT_EQ(grid->item(memory, 1)->text(), "16");
            EXPECT_EQ(grid->item(machine, 1)->text(), "svga_s3");
            EXPECT_EQ(grid->item(fullscreen, 1)->text(), "false");
            EXPECT_FALSE(grid->item(memory, 1)->flags() & Qt::ItemIsEditable);
            EXPECT_FALSE(grid->item(memory, 0)->flags() & Qt::ItemIsEditable);
            TypeInto(memory, 2, "4");
            TypeInto(machine, 2, "cga");
            // Any other setting by name, in an empty row.
            const int fresh = grid->rowCount() - 1;
            TypeInto(fresh, 0, "speaker.pcspeaker");
            TypeInto(fresh, 2, "false");
            QTest::mouseClick(windows.dossettings.save, Qt::LeftButton);
        });
        ChooseDosSettings();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(windows.dossettings.isVisible());
    }
};

TEST_F(SettingsWindow, OpensFromTheListsMenuAndSavesTheEntrysSettingsAtOnce) {
    WriteFiles(kMachines);
    Start();
    GiveSmallItsOwnSettings();
    EXPECT_EQ(TempRoot::readFile(EntrySettingsFile()),
              "[program]\r\nSmall\r\nC:\\GAMES\\SMALL\\MACHINE.COM\r\ndosbox.memsize=4\r\n"
              "dosbox.machine=cga\r\nspeaker.pcspeaker=false\r\n\r\n");
    // Nothing of the catalogue changed: the exit asks nothing.
    EXPECT_FALSE(main.session.changed);
}

TEST_F(SettingsWindow, ARefusedSettingKeepsTheWindowOpenAndSavesNothing) {
    WriteFiles(kMachines);
    Start();
    ClickTab(0);
    ClickItem(main.doslist, 1);
    RightClickItem(1);
    QString warning;
    WhenModalShows([&](QWidget*) {
        TypeInto(RowOf("cpu.cycles"), 2, "max [autoexec]");
        WhenModalShows([&](QWidget* box) {
            warning = MessageBoxText(box);
            AcceptMessageBox(box);
        });
        QTest::mouseClick(windows.dossettings.save, Qt::LeftButton);
        EXPECT_TRUE(windows.dossettings.isVisible());
        QTest::mouseClick(windows.dossettings.cancel, Qt::LeftButton);
    });
    ChooseDosSettings();
    EXPECT_TRUE(warning.contains("cpu.cycles")) << warning.toStdString();
    EXPECT_FALSE(fs::exists(EntrySettingsFile()));
}

TEST_F(SettingsWindow, TheEntryRunsWithThemAndTheyFollowItsRenameAndDelete) {
    if (const std::string missing = DosEngineMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    CopyMachines();
    WriteFiles(kMachines);
    Start();
    GiveSmallItsOwnSettings();

    DoubleClickItem(main.doslist, 1);
    const auto own = WaitForMachineFile(root.driveC() / "GAMES/SMALL");
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(*own, "VGA: no\r\nExtended memory: 3072 KB\r\n");
    DoubleClickItem(main.doslist, 0);
    const auto common = WaitForMachineFile(root.driveC() / "GAMES/PLAIN");
    ASSERT_TRUE(common.has_value());
    EXPECT_EQ(*common, "VGA: yes\r\nExtended memory: 15360 KB\r\n");

    // Edit renames Small; the exit saves the catalogue.
    ClickItem(main.doslist, 1);
    WhenModalShows([&](QWidget* window) {
        ASSERT_EQ(window, &windows.adddata);
        windows.adddata.aname->setText("Tiny");
        QTest::mouseClick(windows.adddata.save, Qt::LeftButton);
    });
    QTest::mouseClick(main.edit, Qt::LeftButton);
    AnswerNextQuestion(true);
    QTest::mouseClick(main.exit, Qt::LeftButton);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(TempRoot::readFile(EntrySettingsFile()),
              "[program]\r\nTiny\r\nC:\\GAMES\\SMALL\\MACHINE.COM\r\ndosbox.memsize=4\r\n"
              "dosbox.machine=cga\r\nspeaker.pcspeaker=false\r\n\r\n");
    fs::remove(root.driveC() / "GAMES/SMALL/MACHINE.TXT");
    const ProgramRun renamed = RunProgram("launcher", {"--run", "Tiny"}, root.path(), root.path());
    ASSERT_EQ(renamed.exitCode, 0) << renamed.err;
    const auto after = WaitForMachineFile(root.driveC() / "GAMES/SMALL");
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*after, "VGA: no\r\nExtended memory: 3072 KB\r\n");

    const ProgramRun deleted =
        RunProgram("launcher", {"--delete", "Tiny"}, root.path(), root.path());
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err;
    EXPECT_EQ(TempRoot::readFile(EntrySettingsFile()), "");
}

TEST_F(SettingsWindow, DeleteInTheWindowTakesTheSettingsOnlyWhenSaved) {
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "not saved");
        LauncherWindows run;
        WriteFiles(kMachines);
        TempRoot::writeFile(EntrySettingsFile(),
                            "[program]\r\nSmall\r\nC:\\GAMES\\SMALL\\MACHINE.COM\r\nmemsize=4\r\n");
        run.main.show();
        QApplication::setActiveWindow(&run.main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&run.main));
        run.main.PageControl1->setCurrentIndex(0);
        const QPoint at =
            run.main.doslist->visualRect(run.main.doslist->model()->index(1, 0)).center();
        QTest::mouseClick(run.main.doslist->viewport(), Qt::LeftButton, {}, at);
        WhenModalShows([&](QWidget*) { QTest::mouseClick(run.yesno.yes, Qt::LeftButton); });
        QTest::mouseClick(run.main.delete_, Qt::LeftButton);
        WhenModalShows([&](QWidget*) {
            QTest::mouseClick(saved ? run.yesno.yes : run.yesno.no, Qt::LeftButton);
        });
        QTest::mouseClick(run.main.exit, Qt::LeftButton);
        EXPECT_EQ(TempRoot::readFile(EntrySettingsFile()).find("Small") == std::string::npos,
                  saved);
    }
}

} // namespace
