// The engine's windows in this process: the contents topic, links followed
// by a real click, Back, macros, and one window per help file.

#include "platform/failure.h"
#include "platform/winhelp/help_window.h"
#include "platform/winhelp/help_windows.h"
#include "tests/support/temp_root.h"

#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const char* const kHelp = "<helptitle>Games Help</helptitle>\r\n"
                          "<topic id=\"contents\" title=\"Contents\">\r\n"
                          "<p>Read <a href=\"#run\">Running a game</a> first.</p>\r\n"
                          "<p><a href=\"http://example.invalid/\">Elsewhere</a></p>\r\n"
                          "</topic>\r\n"
                          "<topic id=\"run\" title=\"Running a game\">\r\n"
                          "<p>Then <a href=\"#keys\">the keys</a>.</p>\r\n"
                          "</topic>\r\n"
                          "<topic id=\"keys\" title=\"Keys\"><p>Enter runs.</p></topic>\r\n";

class HelpWindowsTest : public RootTest {
  protected:
    void SetUp() override { TempRoot::writeFile(root.driveC() / "games/games.hlp", kHelp); }
    void TearDown() override { QApplication::closeAllWindows(); }

    void Request(win::UINT command, const char* file = R"(C:\games\games.hlp)",
                 const char* macro = "") {
        windows.Handle({command, file, macro});
    }
    HelpWindow* Window() { return windows.WindowFor(root.driveC() / "games/games.hlp"); }
    // The file's window at its contents, on the screen; null when it failed.
    HelpWindow* OpenContents() {
        Request(win::HELP_CONTENTS);
        HelpWindow* window = Window();
        return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    // Clicks the link whose text this is, where it shows on the screen.
    static void ClickLink(HelpWindow* window, const QString& linkText) {
        const QTextCursor found = window->text->document()->find(linkText);
        ASSERT_FALSE(found.isNull()) << linkText.toStdString();
        QTextCursor inside(window->text->document());
        inside.setPosition(found.selectionStart() + 1);
        const QPoint where = window->text->cursorRect(inside).center();
        QTest::mouseClick(window->text->viewport(), Qt::LeftButton, {}, where);
    }

    static QString Shown(HelpWindow* window) { return window->text->toPlainText(); }

    HelpWindows windows;
};

TEST_F(HelpWindowsTest, ContentsShowsTheFirstTopicInAWindowInFront) {
    Request(win::HELP_CONTENTS);
    HelpWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->windowTitle(), "Games Help");
    EXPECT_EQ(window->CurrentTopic(), "contents");
    EXPECT_TRUE(Shown(window).contains("Read Running a game first."));
    EXPECT_FALSE(window->back->isEnabled());
}

TEST_F(HelpWindowsTest, LinksAreFollowedAndBackReturnsAlongTheWay) {
    HelpWindow* window = OpenContents();
    ASSERT_NE(window, nullptr);

    ClickLink(window, "Running a game");
    EXPECT_EQ(window->CurrentTopic(), "run");
    EXPECT_TRUE(window->back->isEnabled());
    ClickLink(window, "the keys");
    EXPECT_EQ(window->CurrentTopic(), "keys");
    EXPECT_TRUE(Shown(window).contains("Enter runs."));

    QTest::mouseClick(window->back, Qt::LeftButton);
    EXPECT_EQ(window->CurrentTopic(), "run");
    QTest::mouseClick(window->back, Qt::LeftButton);
    EXPECT_EQ(window->CurrentTopic(), "contents");
    EXPECT_FALSE(window->back->isEnabled());
}

TEST_F(HelpWindowsTest, LinksLeavingTheFileAreNotFollowed) {
    HelpWindow* window = OpenContents();
    ASSERT_NE(window, nullptr);
    ClickLink(window, "Elsewhere");
    EXPECT_EQ(window->CurrentTopic(), "contents");
    EXPECT_FALSE(window->back->isEnabled());
}

TEST_F(HelpWindowsTest, SecondRequestForTheFileBringsTheSameWindowBack) {
    Request(win::HELP_CONTENTS);
    HelpWindow* first = Window();
    ASSERT_NE(first, nullptr);
    first->ShowTopic("keys");
    first->showMinimized();

    // The same file by another spelling, as the launcher asks for help.
    Request(win::HELP_CONTENTS, R"(c:\GAMES\.\Games.HLP)");
    Request(win::HELP_COMMAND, R"(c:\GAMES\.\Games.HLP)", R"(JumpID("",""))");
    EXPECT_EQ(Window(), first);
    EXPECT_EQ(windows.OpenWindows(), 1u);
    EXPECT_FALSE(first->isMinimized());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->CurrentTopic(), "contents");
    // The way there is kept: Back still goes to the topic shown before.
    EXPECT_TRUE(first->back->isEnabled());
}

TEST_F(HelpWindowsTest, EmptyJumpLeavesTheWindowAsItIs) {
    Request(win::HELP_CONTENTS);
    Window()->ShowTopic("run");
    Request(win::HELP_COMMAND, R"(C:\games\games.hlp)", R"(JumpID("",""))");
    EXPECT_EQ(Window()->CurrentTopic(), "run");
    Request(win::HELP_COMMAND, R"(C:\games\games.hlp)", R"(JumpID("","keys"))");
    EXPECT_EQ(Window()->CurrentTopic(), "keys");
}

TEST_F(HelpWindowsTest, CommandOnAFileNotYetOpenOpensItsContentsFirst) {
    Request(win::HELP_COMMAND, R"(C:\games\games.hlp)", R"(JumpID("",""))");
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->CurrentTopic(), "contents");
}

TEST_F(HelpWindowsTest, EachHelpFileHasAWindowOfItsOwn) {
    TempRoot::writeFile(root.driveC() / "other.hlp", "<topic id=\"x\">Other</topic>");
    Request(win::HELP_CONTENTS);
    Request(win::HELP_CONTENTS, R"(C:\other.hlp)");
    EXPECT_EQ(windows.OpenWindows(), 2u);
    HelpWindow* other = windows.WindowFor(root.driveC() / "other.hlp");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, Window());
    EXPECT_EQ(other->windowTitle(), "other.hlp");

    // A closed window is gone; asking again opens a new one.
    other->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows.OpenWindows(), 1u);
    Request(win::HELP_CONTENTS, R"(C:\other.hlp)");
    EXPECT_EQ(windows.OpenWindows(), 2u);
}

TEST_F(HelpWindowsTest, MissingFileRaisesTheFileError) {
    try {
        Request(win::HELP_CONTENTS, R"(C:\nothing.hlp)");
        FAIL() << "no failure raised";
    } catch (const win::Failure& failure) {
        EXPECT_STREQ(failure.what(), R"(Cannot open file C:\nothing.hlp)");
    }
    EXPECT_EQ(windows.OpenWindows(), 0u);
}

} // namespace
