// Every way out of the launcher runs the exit routine: "Save Changes?" once
// after a change, the settings rewritten every time, the window kept open
// when a file cannot be written.

#include "launcher/windows/name_list.h"
#include "platform/files.h"
#include "tests/launcher_window/launcher_fixture.h"
#include "tests/support/modal.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// One case of the parameterized tests. The cases are listed before a window exists, so leave takes
// the window as an argument when the test runs. The name becomes the suffix of the test's name, so
// it has to be unique and made of characters allowed there.
struct WayOut {
    const char* name;
    std::function<void(Tmain&)> leave;
};

class ExitRoutine : public LauncherFixture {
  protected:
    // The files go in before the window shows, so that the start-up that Start() waits for finds
    // them.
    void SetUp() override {
        WriteFiles();
        Start();
        main.dropbox();
    }
    // A change as a saved Add makes it.
    void Change() {
        // The text is name^RUN^SETUP. Once saved, the three parts become the lines "Zork",
        // "C:\ZORK\ZORK.EXE" and "NONE", with a line of one space to end the record.
        main.session.catalogue.addrecord("Zork^C:\\ZORK\\ZORK.EXE^NONE");
        main.session.catalogue.rebuildraw();
        main.session.catalogue.loadlists();
        main.session.changed = true;
    }
};

class EveryWayOut : public ExitRoutine, public ::testing::WithParamInterface<WayOut> {};

// The answer is set up before leave runs, because the question appears while leave is still at
// work. Only one answer is set up, so nothing here would answer a second question.
TEST_P(EveryWayOut, AsksOnceSavesAndRewritesTheSettings) {
    Change();
    // kSettings has "false" under ":runc", so the "true" expected below can only come from a
    // rewrite.
    main.runclose->setChecked(true);
    AnswerNextQuestion(true);
    GetParam().leave(main);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(askedQuestion, "Save Changes?");
    // The fixture's file has the order Chess II, Write+, Chess, doom. The saved one is sorted, has
    // Doom with a capital and ends with the new Zork record.
    EXPECT_EQ(TempRoot::readFile(CatalogueFile()),
              // Whole record lines in order: "Chess II^" comes before "Chess^".
              "Chess II\r\nC:\\CHESS2\\CHESS2.EXE\r\nNONE\r\n \r\n"
              "Chess\r\nC:\\CHESS\\CHESS.EXE\r\nC:\\CHESS\\SETUP.EXE\r\n \r\n"
              "Doom\r\nC:\\DOOM\\DOOM.EXE\r\nC:\\DOOM\\SETUP.EXE\r\n \r\n"
              "Write+\r\nC:\\WINDOWS\\WRITE.EXE\r\nnone\r\n \r\n"
              "Zork\r\nC:\\ZORK\\ZORK.EXE\r\nNONE\r\n \r\n");
    EXPECT_EQ(TempRoot::readFile(SettingsFile()), ":run\r\nC:\\TESS\r\n:runc\r\ntrue\r\n");
    EXPECT_FALSE(main.session.changed);
    EXPECT_EQ(main.PageControl1->currentWidget(), main.TabSheet5);
    EXPECT_EQ(main.bar->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, EveryWayOut,
    ::testing::Values(
        WayOut{"ExitButton", [](Tmain& m) { QTest::mouseClick(m.exit, Qt::LeftButton); }},
        WayOut{"HelpPageExitButton", [](Tmain& m) { QTest::mouseClick(m.hpexit, Qt::LeftButton); }},
        WayOut{"ListMenuExit", [](Tmain& m) { m.dpexit->trigger(); }},
        WayOut{"HelpMenuExit", [](Tmain& m) { m.hexit->trigger(); }},
        WayOut{"EscInTheSearchBox",
               [](Tmain& m) {
                   m.progselect->setFocus();
                   QTest::keyClick(m.progselect, Qt::Key_Escape);
               }},
        WayOut{"CloseBox", [](Tmain& m) { m.close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// No answer is set up here, as no question is expected. The catalogue keeps its unsorted order and
// its small "doom", which a save would have changed.
TEST_F(ExitRoutine, WithoutChangesAsksNothing) {
    QTest::mouseClick(main.exit, Qt::LeftButton);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(TempRoot::readFile(CatalogueFile()), kCatalogue);
    EXPECT_EQ(TempRoot::readFile(SettingsFile()), kSettings);
}

// The ticked box tells the two files apart: the catalogue has no Zork, yet the settings now say
// "true".
TEST_F(ExitRoutine, NoDropsTheChangesButRewritesTheSettings) {
    Change();
    main.runclose->setChecked(true);
    AnswerNextQuestion(false);
    QTest::mouseClick(main.exit, Qt::LeftButton);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(TempRoot::readFile(CatalogueFile()), kCatalogue);
    EXPECT_EQ(TempRoot::readFile(SettingsFile()), ":run\r\nC:\\TESS\r\n:runc\r\ntrue\r\n");
}

class FailingExit : public ExitRoutine, public ::testing::WithParamInterface<WayOut> {};

TEST_P(FailingExit, KeepsTheWindowOpenWithTheChange) {
    Change();
    // The read-only file makes the save fail after the user has agreed to it.
    ASSERT_TRUE(win::SetFileAttributesA("C:\\WINDOWS\\games.ini", win::FILE_ATTRIBUTE_READONLY));
    QString error;
    WhenModalShows([&](QWidget* window) {
        ASSERT_EQ(window, &windows.yesno);
        QTest::mouseClick(windows.yesno.yes, Qt::LeftButton);
        // Registered from within the first handler, so that it meets the error box that follows
        // the question and not the question itself.
        WhenModalShows([&](QWidget* box) {
            error = MessageBoxText(box);
            AcceptMessageBox(box);
        });
    });
    GetParam().leave(main);
    // The window is expected to stay, so there is no change to wait for; the pause gives a late
    // close time to show.
    QTest::qWait(100);
    EXPECT_EQ(error, "Cannot create file C:\\WINDOWS\\games.ini.");
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.session.changed);
    EXPECT_EQ(TempRoot::readFile(CatalogueFile()), kCatalogue);
}

INSTANTIATE_TEST_SUITE_P(Launcher, FailingExit,
                         ::testing::Values(WayOut{"ExitButton",
                                                  [](Tmain& m) {
                                                      QTest::mouseClick(m.exit, Qt::LeftButton);
                                                  }},
                                           WayOut{"CloseBox", [](Tmain& m) { m.close(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
