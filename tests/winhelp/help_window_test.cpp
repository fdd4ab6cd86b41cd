// The engine's windows in this process: the contents topic, links followed
// by a real click, Back, macros, one window per help file, no file opened
// but the help file, and files over the limits refused.

#include "platform/failure.h"
#include "platform/unique_fd.h"
#include "platform/winhelp/help_window.h"
#include "platform/winhelp/help_windows.h"
#include "tests/support/temp_root.h"

#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <climits>
#include <gtest/gtest.h>
#include <sys/inotify.h>

namespace fs = std::filesystem;

namespace {

// Drives HelpWindows with requests as a program would send them and looks at the windows that
// result. SetUp writes this help text to drive C, Request hands over a command with a Windows
// path, and Window finds the result by its host path. The topics are linked from contents to run
// to keys, with one more link leaving the file, so that clicks and Back have a way to go.
// OutsideFilesTest adds a folder of pictures and a style sheet and lets the kernel report whether
// showing a topic opens any of them. The last test gives files over the limits and compares the
// failures raised.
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
    // Runs while the members still exist. After it, windows is destroyed before root, which
    // belongs to the base class, so the help files outlive the windows.
    void TearDown() override { QApplication::closeAllWindows(); }

    void Request(win::UINT command, const char* file = R"(C:\games\games.hlp)",
                 const char* macro = "") {
        windows.Handle({command, file, macro});
    }
    // Looks up by host path while Request takes a Windows path, so finding the window also shows
    // that both lead to the same file.
    HelpWindow* Window() { return windows.WindowFor(root.driveC() / "games/games.hlp"); }
    // The file's window at its contents, on the screen; null when it failed.
    HelpWindow* OpenContents() {
        Request(win::HELP_CONTENTS);
        HelpWindow* window = Window();
        // A click needs a laid out window, so the tests that follow links start here instead of
        // with Request alone.
        return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    // Clicks the link whose text this is, where it shows on the screen.
    static void ClickLink(HelpWindow* window, const QString& linkText) {
        // The cursor returned has the found text selected, and is null when the text is not there.
        // A failed ASSERT leaves only this helper, not the test that called it.
        const QTextCursor found = window->text->document()->find(linkText);
        ASSERT_FALSE(found.isNull()) << linkText.toStdString();
        QTextCursor inside(window->text->document());
        // One character into the link, since the position at its very start lies on the border
        // with the text before it.
        inside.setPosition(found.selectionStart() + 1);
        // cursorRect counts from the viewport's corner, so the click goes to the viewport and not
        // to the text widget around it.
        const QPoint where = window->text->cursorRect(inside).center();
        QTest::mouseClick(window->text->viewport(), Qt::LeftButton, {}, where);
    }

    static QString Shown(HelpWindow* window) { return window->text->toPlainText(); }

    // Made anew for each test, so OpenWindows counts from zero.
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

    // Back retraces the way in reverse, from keys to run to contents, and is disabled once no
    // earlier topic is left.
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
    // A click that leads nowhere must not add a step to the way back either.
    EXPECT_FALSE(window->back->isEnabled());
}

TEST_F(HelpWindowsTest, SecondRequestForTheFileBringsTheSameWindowBack) {
    Request(win::HELP_CONTENTS);
    HelpWindow* first = Window();
    ASSERT_NE(first, nullptr);
    // Another topic and a minimized window give the requests below something to undo.
    first->ShowTopic("keys");
    first->showMinimized();

    // The same file by another spelling, as the launcher asks for help.
    Request(win::HELP_CONTENTS, R"(c:\GAMES\.\Games.HLP)");
    // The jump is empty, so the return to contents comes from the request before it. This one must
    // not open a second window or change the topic.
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
    // A topic other than the contents, because otherwise an empty jump that wrongly went to the
    // contents would not be noticed.
    Window()->ShowTopic("run");
    Request(win::HELP_COMMAND, R"(C:\games\games.hlp)", R"(JumpID("",""))");
    EXPECT_EQ(Window()->CurrentTopic(), "run");
    Request(win::HELP_COMMAND, R"(C:\games\games.hlp)", R"(JumpID("","keys"))");
    EXPECT_EQ(Window()->CurrentTopic(), "keys");
}

TEST_F(HelpWindowsTest, CommandOnAFileNotYetOpenOpensItsContentsFirst) {
    // The empty jump chooses no topic, so the contents seen below come from opening the file.
    Request(win::HELP_COMMAND, R"(C:\games\games.hlp)", R"(JumpID("",""))");
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->CurrentTopic(), "contents");
}

TEST_F(HelpWindowsTest, EachHelpFileHasAWindowOfItsOwn) {
    // Has no helptitle, so the window takes the file's name as its title.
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
    // The closed window is deleted by a deferred event. No event loop is running here to deliver
    // it, so it is sent by hand before the windows are counted.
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
        // The message names the file by the Windows path of the request, not by its host path.
        EXPECT_STREQ(failure.what(), R"(Cannot open file C:\nothing.hlp)");
    }
    EXPECT_EQ(windows.OpenWindows(), 0u);
}

// Every open of a file in one folder, as the kernel reports it (root is
// told too: nothing here rests on permissions).
class OpenWatch {
  public:
    // Watches the folder itself and the files directly in it, not those in deeper folders. The
    // descriptor does not block, so that Opened can read until nothing is waiting.
    explicit OpenWatch(const fs::path& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watching_(fd_ && inotify_add_watch(fd_.get(), folder.c_str(), IN_OPEN) >= 0) {}

    // To be asserted before the result of Opened is used: without a working watch the list would
    // be empty whatever was opened.
    bool Watching() const { return watching_; }
    // The names of the files opened since the watch began.
    std::vector<std::string> Opened() const {
        std::vector<std::string> names;
        // Aligned because the bytes are read as inotify_event records, and large enough for
        // sixteen of them with the longest names. A read into a buffer too small for the next
        // event would fail.
        alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        ssize_t got = 0;
        // Ends when read gives -1 because no event is waiting. One read can bring several events,
        // which the inner loop walks through.
        while ((got = ::read(fd_.get(), buffer, sizeof buffer)) > 0)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                names.emplace_back(event->len ? event->name : "(the folder)");
                // Records differ in length: len counts the name with its padding. For "sheet.css",
                // a header of 16 bytes and a padded name of 16 put the next record 32 bytes on.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return names;
    }

  private:
    // Declared before watching_, whose initializer uses it. Members are initialized in this order.
    win::UniqueFd fd_;
    bool watching_;
};

// Files outside the help file, named by every kind of markup that can make
// rich text load something: pictures, backgrounds, style sheets.
class OutsideFilesTest : public HelpWindowsTest {
  protected:
    void SetUp() override {
        HelpWindowsTest::SetUp();
        fs::create_directories(outside);
        QImage picture(32, 32, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The pictures have to exist, as opening a missing file reports no event. Each is named by
        // a different kind of markup, so a name in the list tells which kind got through.
        for (const char* name : {"picture.png", "cells.png", "css.png", "sheet.png"})
            ASSERT_TRUE(picture.save(QString::fromStdString((outside / name).string())));
        // Only the style sheet names sheet.png, so that name would show that the sheet was not
        // just opened but applied.
        TempRoot::writeFile(outside / "sheet.css", "p { background-image: url(" +
                                                       (outside / "sheet.png").string() + ") }");
    }

    // A topic's text naming each of the files.
    std::string Markup() const {
        const std::string folder = outside.string();
        return "<link rel=\"stylesheet\" href=\"" + folder +
               "/sheet.css\">"
               "<style>@import url(" +
               folder +
               "/sheet.css); p { color: red }</style>"
               "<p>Before<img src=\"" +
               folder +
               "/picture.png\">After</p>"
               "<table background=\"" +
               folder +
               "/cells.png\"><tr><td>Cell</td></tr></table>"
               "<p style=\"background-image: url(file://" +
               folder + "/css.png)\">Styled</p>";
    }

    // Paints the window as it shows, so that whatever its topic would load is
    // loaded.
    static void Paint(QWidget* window) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Grabbing renders the whole widget at once, and the events processed next let any queued
        // loading happen too.
        window->grab();
        QCoreApplication::processEvents();
    }

    // Beside drive_c rather than in it, so outside the help file's drive as well.
    const fs::path outside = root.path() / "outside";
};

TEST_F(OutsideFilesTest, HelpFileNamingOutsideFilesOpensNone) {
    TempRoot::writeFile(root.driveC() / "games/games.hlp",
                        "<topic id=\"contents\" title=\"Contents\">" + Markup() + "</topic>");
    // Begun after SetUp and the write above, so that the opens made in creating the files are not
    // counted.
    const OpenWatch watch(outside);
    ASSERT_TRUE(watch.Watching());
    Request(win::HELP_CONTENTS);
    HelpWindow* window = Window();
    ASSERT_NE(window, nullptr);
    Paint(window);

    EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
    // The text as Qt shows it, a table's end being an empty line.
    EXPECT_EQ(Shown(window).toStdString(), "Contents\nBeforeAfter\nCell\n\nStyled");
    // An unopened picture could still leave its place in the document. Looking at every block and
    // fragment shows that the markup itself is gone, not only that loading failed.
    for (QTextBlock block = window->text->document()->begin(); block.isValid();
         block = block.next()) {
        EXPECT_EQ(block.blockFormat().background().style(), Qt::NoBrush);
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            EXPECT_FALSE(fragment.fragment().charFormat().isImageFormat());
    }
}

TEST_F(OutsideFilesTest, TopicViewLoadsNoOutsideFileEvenWhenItsMarkupNamesOne) {
    // The view's own guard, for markup that did not come through the reader.
    const OpenWatch watch(outside);
    ASSERT_TRUE(watch.Watching());
    TopicView view(nullptr);
    view.resize(520, 440);
    view.show();
    // Set directly, so the markup reaches the view with its pictures and styles still in it.
    view.setHtml(QString::fromStdString(Markup()));
    Paint(&view);
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
}

struct OverLimitCase {
    const char* file;
    std::string content;
    // Null when the file is within the limits and must be shown.
    const char* message;
};

TEST_F(HelpWindowsTest, FilesOverTheLimitsAreRefusedSayingWhy) {
    std::string deepTables;
    for (int level = 0; level < 40; ++level)
        deepTables += "<table><tr><td>";
    // Each opening in deepTables is 15 characters long, so the first 4 * 15 = 60 characters open
    // exactly four tables, the deepest nesting allowed. In deep.hlp the contents are fine, yet one
    // bad topic refuses the whole file. crash.hlp has no topic tag, so it is one topic without an
    // id and the message can only say "a topic".
    const std::vector<OverLimitCase> cases = {
        {"deep.hlp", "<topic id=\"contents\">x</topic><topic id=\"deep\">" + deepTables,
         R"(Cannot show help file C:\deep.hlp: topic "deep" nests tables more than 4 deep)"},
        {"fine.hlp", "<topic id=\"contents\">" + deepTables.substr(0, 4 * 15) + "x</topic>",
         nullptr}, // at the limit: shown
        {"crash.hlp",
         [] {
             std::string text;
             for (int level = 0; level < 3000; ++level)
                 text += "<table><tr><td>";
             return text;
         }(),
         R"(Cannot show help file C:\crash.hlp: a topic nests tables more than 4 deep)"},
        {"long.hlp", "<topic id=\"long\">" + std::string(300 * 1024, 'x') + "</topic>",
         R"(Cannot show help file C:\long.hlp: topic "long" is larger than 256 KB)"},
        {"huge.hlp", std::string(kMaxHelpFileBytes + 1, '<'),
         R"(Cannot show help file C:\huge.hlp: it is larger than 16 MB)"},
    };
    for (const OverLimitCase& over : cases) {
        SCOPED_TRACE(over.file);
        TempRoot::writeFile(root.driveC() / over.file, over.content);
        const std::string windowsPath = std::string("C:\\") + over.file;
        if (!over.message) {
            EXPECT_NO_THROW(Request(win::HELP_CONTENTS, windowsPath.c_str()));
            continue;
        }
        // Taken for each case, because the window of fine.hlp stays open and the count is not zero
        // after it.
        const std::size_t before = windows.OpenWindows();
        try {
            Request(win::HELP_CONTENTS, windowsPath.c_str());
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no failure raised";
        } catch (const win::Failure& failure) {
            EXPECT_STREQ(failure.what(), over.message);
        }
        EXPECT_EQ(windows.OpenWindows(), before);
    }
}

} // namespace
