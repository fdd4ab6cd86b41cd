// The uninstaller's window offscreen: start-up, its look, and Uninstall.

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/kept_files.h"
#include "remove/windows/main_form.h"
#include "tests/support/modal.h"
#include "tests/support/plain_text.h"
#include "tests/support/temp_root.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The exit code of a program loop that did not end by itself.
constexpr int kStillRunning = 3;

// Five lines, the title included. The title is 15 characters and its line end 2, which is the 17
// that TitleIsShownAsPlainText cuts off; a new title needs a new number there.
const char kLog[] = "Skyline Pinball\r\n"
                    "c:\\app\\PINBALL.EXE\r\n"
                    "C:\\WINDOWS\\Start Menu\\Programs\\Skyline\\Skyline Pinball.lnk\r\n"
                    "+C:\\WINDOWS\\Start Menu\\Programs\\Skyline\\\r\n"
                    ":c:\\app\\\r\n";

class MainForm : public RootTest {
  protected:
    // The window is made here, before a test calls Install(), so the log cannot have been read
    // yet. Tests must therefore write unin.ini before they show the window.
    void SetUp() override {
        QCoreApplication::setApplicationName("remove");
        fs::create_directories(App());
        ASSERT_TRUE(win::SetCurrentDirectoryA("c:\\app"));
        Main.MakeMainForm();
    }
    fs::path App() const { return root.driveC() / "app"; }
    fs::path Group() const {
        return root.driveC() / "WINDOWS" / "Start Menu" / "Programs" / "Skyline";
    }
    // Leaves nothing in the folder that the log does not account for, so Uninstall has no question
    // to ask. A test that wants a box adds files of its own.
    void Install() {
        TempRoot::writeFile(App() / "unin.ini", kLog);
        TempRoot::writeFile(App() / "PINBALL.EXE", "program");
        TempRoot::writeFile(Group() / "Skyline Pinball.lnk", "link");
    }
    // The window has to be active for the keyboard focus that the Tab check reads.
    void ShowAndActivate() {
        Main.show();
        QApplication::setActiveWindow(&Main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main));
    }
    // Polls for up to 5 seconds. qWait runs the event loop between looks, so a close that is still
    // queued gets handled. The window must have been shown before, as a hidden one returns true at
    // once.
    bool WaitUntilHidden() {
        const QDeadlineTimer deadline(5000);
        while (Main.isVisible() && !deadline.hasExpired())
            QTest::qWait(10);
        return !Main.isVisible();
    }

    TMain Main;
};

// Does not use ShowAndActivate(), which would fail if the window closed before it became active.
TEST_F(MainForm, WithoutALogItClosesByItself) {
    Main.show();
    QApplication::setActiveWindow(&Main);
    EXPECT_TRUE(WaitUntilHidden());
}

TEST_F(MainForm, ShowsTheTitleFromTheLog) {
    Install();
    ShowAndActivate();

    EXPECT_EQ(Main.windowTitle(), "Uninstall");
    EXPECT_EQ(Main.Label1->text(), "Skyline Pinball");
    EXPECT_EQ(Main.un.count(), 5u);
    EXPECT_EQ(Main.Button1->text(), "Uninstall");
    EXPECT_EQ(Main.Button2->text(), "Exit");
    EXPECT_EQ(Main.Label1->geometry(), QRect(40, 32, 353, 41));
    EXPECT_TRUE(Main.Label1->font().bold());
    EXPECT_EQ(Main.Image1->geometry(), Main.rect());

    // Tab order: Uninstall, then Exit.
    Main.Button1->setFocus();
    QTest::keyClick(&Main, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Main.Button2);
}

// The title comes from the log: shown literally, never as markup.
TEST_F(MainForm, TitleIsShownAsPlainText) {
    Install();
    // Replaces only the title line; the text from offset 17 starts at the PINBALL.EXE entry.
    TempRoot::writeFile(App() / "unin.ini",
                        std::string(kMarkedUpText) + "\r\n" + std::string(kLog).substr(17));
    ShowAndActivate();

    EXPECT_EQ(Main.Label1->text(), kMarkedUpText);
    // text() returns the same string whether or not the label treats it as markup, so the
    // comparison above does not settle this.
    EXPECT_TRUE(ShowsTextLiterally(*Main.Label1));
}

TEST_F(MainForm, ExitClosesWithoutDeleting) {
    Install();
    ShowAndActivate();
    QTest::mouseClick(Main.Button2, Qt::LeftButton);
    EXPECT_TRUE(WaitUntilHidden());
    EXPECT_TRUE(fs::exists(App() / "PINBALL.EXE"));
}

TEST_F(MainForm, UninstallDeletesTheLoggedFilesAndCloses) {
    Install();
    ShowAndActivate();
    QTest::mouseClick(Main.Button1, Qt::LeftButton);

    EXPECT_TRUE(WaitUntilHidden());
    EXPECT_FALSE(fs::exists(App() / "PINBALL.EXE"));
    // The folder can go only after the link in it, which the log names on the line before.
    EXPECT_FALSE(fs::exists(Group()));
    // What the running program still holds is left to the script.
    EXPECT_TRUE(fs::exists(App() / "unin.ini"));
    EXPECT_EQ(Main.batfile.at(5), "deltree /y \"C:\\app\"");
}

struct LeftoverAnswer {
    const char* name;
    QMessageBox::StandardButton answer;
    std::vector<std::string> scriptEnd; // batfile's lines from line 5 on
};

void PrintTo(const LeftoverAnswer& c, std::ostream* out) {
    *out << c.name;
}

class LeftoverQuestion : public MainForm, public ::testing::WithParamInterface<LeftoverAnswer> {};

// The files are letter.txt and old/photo.bmp, the folder is old: 2 files and 1 folder in the
// question.
TEST_P(LeftoverQuestion, AsksBeforeTheScriptIsWritten) {
    Install();
    TempRoot::writeFile(App() / "letter.txt", "the user's");
    TempRoot::writeFile(App() / "old" / "photo.bmp", "the user's");
    ShowAndActivate();

    QString text, title;
    // Has to be set up before the click, since the click does not return until the box is
    // answered. The texts are copied out here because the box may be gone afterwards.
    WhenModalShows([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_TRUE(box);
        text = box->text();
        title = box->windowTitle();
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        box->button(GetParam().answer)->click();
    });
    QTest::mouseClick(Main.Button1, Qt::LeftButton);

    EXPECT_TRUE(WaitUntilHidden());
    EXPECT_EQ(text, "The folder C:\\app holds 2 files and 1 folder that the installation did not "
                    "put there.\n\nDelete them too?");
    EXPECT_EQ(title, "Uninstall");
    // The walk deletes what the log names either way.
    EXPECT_FALSE(fs::exists(App() / "PINBALL.EXE"));
    // Holds for Yes as well: deltree is only a line in the script, and the test does not run the
    // script.
    EXPECT_TRUE(fs::exists(App() / "letter.txt"));
    // Checked with ASSERT so that the loop does not index past the end. Yes gives 5 + 3 = 8 lines,
    // No gives 5 + 4 = 9.
    ASSERT_EQ(Main.batfile.count(), 5 + GetParam().scriptEnd.size());
    for (std::size_t i = 0; i < GetParam().scriptEnd.size(); ++i)
        EXPECT_EQ(Main.batfile.at(5 + i), GetParam().scriptEnd[i]);
}

// After No, unin.ini is deleted before rd, because rd removes only an empty folder; with
// letter.txt still inside, the folder stays. The group folder's rd and the script's deletion of
// itself come last for both answers.
INSTANTIATE_TEST_SUITE_P(
    MainForm, LeftoverQuestion,
    ::testing::Values(
        LeftoverAnswer{"YesDeletesTheWholeTree",
                       QMessageBox::Yes,
                       {"deltree /y \"C:\\app\"",
                        "rd \"C:\\WINDOWS\\Start Menu\\Programs\\Skyline\"", "del c:\\gunin.bat"}},
        LeftoverAnswer{"NoKeepsTheFolderUnlessEmpty",
                       QMessageBox::No,
                       {"del \"C:\\app\\unin.ini\"", "rd \"C:\\app\"",
                        "rd \"C:\\WINDOWS\\Start Menu\\Programs\\Skyline\"", "del c:\\gunin.bat"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder that holds another installation stays whatever the answer: the
// window asks nothing, says why, and the script leaves the folder.
TEST_F(MainForm, AFolderThatMustStayIsNamedWithItsReasonInsteadOfAQuestion) {
    Install();
    // It is this unin.ini below the top that marks the folder as holding another installation.
    TempRoot::writeFile(App() / "inner" / "unin.ini", "Inner Product\r\n");
    TempRoot::writeFile(App() / "inner" / "INNER.EXE", "another product");
    ShowAndActivate();

    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModalShows([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_TRUE(box);
        text = box->text();
        icon = box->icon();
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(Main.Button1, Qt::LeftButton);

    EXPECT_TRUE(WaitUntilHidden());
    EXPECT_EQ(text, "The folder c:\\app is kept: it is a folder that holds another "
                    "installation's unin.ini.");
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_FALSE(fs::exists(App() / "PINBALL.EXE"));
    EXPECT_EQ(TempRoot::readFile(App() / "inner" / "INNER.EXE"), "another product");
    // The whole script is compared, so that a deltree or rd of C:\app anywhere in it would fail
    // the test. The loop repeats the deletion of remove.exe until it succeeds, as a program cannot
    // be deleted while it runs.
    EXPECT_EQ(Main.batfile.text(), "@echo off\r\n"
                                   ":here\r\n"
                                   "del \"C:\\app\\remove.exe\" >nul\r\n"
                                   "cls\r\n"
                                   "if exist \"C:\\app\\remove.exe\" goto here\r\n"
                                   "del \"C:\\app\\unin.ini\"\r\n"
                                   "rd \"C:\\WINDOWS\\Start Menu\\Programs\\Skyline\"\r\n"
                                   "del c:\\gunin.bat\r\n");
}

// A file that the installation replaced and the user wrote anew since:
// it stays, the file it had replaced goes beside it, and a box says so.
TEST_F(MainForm, AChangedFileStaysAndTheBoxNamesWhereItsPredecessorIsKept) {
    const fs::path windows = root.driveC() / "WINDOWS";
    // Writes its own log instead of calling Install(), because it needs an entry outside the
    // installation folder. The group folder it names does not exist here.
    TempRoot::writeFile(App() / "unin.ini", "Skyline Pinball\r\n"
                                            "c:\\app\\PINBALL.EXE\r\n"
                                            "C:\\WINDOWS\\SHARED.INI\r\n"
                                            "+C:\\WINDOWS\\Start Menu\\Programs\\Skyline\\\r\n"
                                            ":c:\\app\\\r\n");
    TempRoot::writeFile(App() / "PINBALL.EXE", "program");
    TempRoot::writeFile(windows / "SHARED.INI", "installed");
    // Taken while the file still holds the installed bytes. The record has to describe that state
    // for the later rewrite to show as a change.
    const auto stamp = win::GetEntryStampA("C:\\WINDOWS\\SHARED.INI");
    ASSERT_TRUE(stamp);
    TempRoot::writeFile(App() / "unin.bak/written.ini",
                        std::to_string(stamp->inode) + '\t' + std::to_string(stamp->size) + '\t' +
                            std::to_string(stamp->modifiedNs) + "\tC:\\WINDOWS\\SHARED.INI\r\n");
    TempRoot::writeFile(App() / "unin.bak/00000001", "the user's original");
    // The index ties the number to the place the file came from: 00000001 is the original of
    // SHARED.INI.
    TempRoot::writeFile(App() / "unin.bak/index.ini", "00000001\tC:\\WINDOWS\\SHARED.INI\r\n");
    // Removed and made anew rather than overwritten, as many editors save. The size changes too,
    // from 9 to 25 bytes.
    fs::remove(windows / "SHARED.INI");
    TempRoot::writeFile(windows / "SHARED.INI", "written by the user since");
    ShowAndActivate();

    QString text;
    WhenModalShows([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_TRUE(box);
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(Main.Button1, Qt::LeftButton);

    EXPECT_TRUE(WaitUntilHidden());
    EXPECT_EQ(text, "C:\\WINDOWS\\SHARED.INI is not the file the installation put there, and "
                    "stays; the file it replaced is kept as C:\\WINDOWS\\SHARED.INI.bak.");
    EXPECT_EQ(TempRoot::readFile(windows / "SHARED.INI"), "written by the user since");
    EXPECT_EQ(TempRoot::readFile(windows / "SHARED.INI.bak"), "the user's original");
    EXPECT_FALSE(fs::exists(App() / "PINBALL.EXE"));
    // The kept file has left unin.bak for its place beside SHARED.INI, and the folder goes with
    // its index and record.
    EXPECT_FALSE(fs::exists(App() / "unin.bak"));
}

TEST_F(MainForm, UnwritableScriptShowsTheErrorDeletesNothingAndEnds) {
    Install();
    TempRoot::writeFile(root.driveC() / "gunin.bat", "old");
    // A read-only file already in the script's place is what makes creating it fail.
    ASSERT_TRUE(win::SetFileAttributesA("C:\\gunin.bat", win::FILE_ATTRIBUTE_READONLY));
    ShowAndActivate();

    // Under the program's own message loop, so that the end of the program
    // and the error box meet as they do for the user.
    QString text;
    WhenModalShows([&](QWidget* box) {
        text = MessageBoxText(box);
        AcceptMessageBox(box);
    });
    // Fires once exec() is running, so the click happens inside the loop.
    QTimer::singleShot(0, [&] { QTest::mouseClick(Main.Button1, Qt::LeftButton); });
    // A loop that does not end by itself is stopped after 10 seconds with 3, so the test fails on
    // the exit code instead of hanging.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(kStillRunning); });
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_EQ(text, "Cannot create file c:\\gunin.bat.");
    EXPECT_FALSE(Main.isVisible());
    // Both files survive only if the script is created before the first deletion; that order must
    // stay.
    EXPECT_TRUE(fs::exists(App() / "PINBALL.EXE"));
    EXPECT_TRUE(fs::exists(Group() / "Skyline Pinball.lnk"));
}

} // namespace
