// The copy window itself, offscreen: its first activation runs the install
// from the main window's script and fields, and Done closes it.

#include "installer/windows/copyfiles.h"
#include "installer/windows/main_window.h"
#include "platform/files.h"
#include "platform/ui/qt_text.h"
#include "tests/install_run/recording_server.h"
#include "tests/install_run/skyline_media.h"
#include "tests/support/modal.h"
#include "tests/support/plain_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

namespace {

class CopyWindowTest : public SkylineTest {
  protected:
    CopyWindowTest() {
        main.ini = LineList(SampleScript());
        main.s->setText(kSource);
        main.d->setText(kDestination);
        copyfiles.timings = QuickTimings();
    }

    // Shows the window; its activation performs the run. The run blocks the
    // event loop until it ends, so the wait below sees only its outcome: the
    // final status, or a message box that was answered.
    void Activate() {
        copyfiles.show();
        ASSERT_TRUE(QTest::qWaitFor([this] {
            return !messageText.isEmpty() || copyfiles.Label1->text() == "Click DONE to exit.";
        }));
    }

    // Answers the next message box with OK and keeps its text.
    void AnswerNextMessageBox() {
        WhenModalShows([this](QWidget* box) {
            messageText = MessageBoxText(box);
            AcceptMessageBox(box);
        });
    }

    void ExpectFinishedWindow() {
        EXPECT_EQ(copyfiles.Label1->text(), "Click DONE to exit.");
        EXPECT_EQ(copyfiles.progress->value(), 100);
        EXPECT_TRUE(copyfiles.Button1->isVisible());
    }

    Tmain main;
    Tcopyfiles copyfiles{main};
    QString messageText;
};

TEST_F(CopyWindowTest, RunsOnActivationAndDoneCloses) {
    RecordingServer progman;
    Activate();

    ExpectFinishedWindow();
    EXPECT_EQ(copyfiles.windowTitle(), "Installing");
    EXPECT_EQ(copyfiles.Edit1->text(), "Skyline");
    EXPECT_EQ(copyfiles.Edit3->text(), "\"c:\\program files\\Skyline\\pinball.exe\"");
    EXPECT_EQ(copyfiles.Edit5->text(), "\"c:\\program files\\Skyline\\remove.exe\"");
    EXPECT_EQ(FileText("c:\\program files\\Skyline\\pinball.exe"), MediaBytes("PINBALL.EX_"));
    EXPECT_EQ(progman.Finish().size(), 1u);

    QTest::mouseClick(copyfiles.Button1, Qt::LeftButton);
    EXPECT_FALSE(copyfiles.isVisible());
}

TEST_F(CopyWindowTest, WithoutProgramManagerShowsTheMessageThenFinishes) {
    ASSERT_FALSE(win::FileExists("C:\\WINDOWS\\PROGMAN.EXE"));
    setenv("PATH", "", 1);
    AnswerNextMessageBox();
    Activate();

    EXPECT_EQ(messageText, "Communication with the Program Manager failed!");
    ExpectFinishedWindow();
}

// Script lines reach the status line and the message box as they are.
TEST_F(CopyWindowTest, ScriptTextIsShownAsPlainText) {
    std::vector<std::string> script = ScriptWithBody({":install", kMarkedUpText});
    script[3] = kMarkedUpText; // a main program that never shows up
    main.ini = LineList(script);
    bool statusLiteral = false;
    bool messageLiteral = false;
    QString status;
    WhenModalShows([&](QWidget* box) {
        status = copyfiles.Label1->text();
        statusLiteral = ShowsTextLiterally(*copyfiles.Label1);
        messageLiteral = ShowsTextLiterally(box);
        messageText = MessageBoxText(box);
        AcceptMessageBox(box);
    });
    Activate();

    EXPECT_EQ(status, QString("Copying file: ") + kMarkedUpText);
    EXPECT_TRUE(statusLiteral);
    EXPECT_TRUE(messageText.contains(kMarkedUpText)) << messageText.toStdString();
    EXPECT_TRUE(messageLiteral);
}

TEST_F(CopyWindowTest, UnwritableLogShowsTheErrorAndKeepsDoneHidden) {
    const std::string log = "c:\\program files\\Skyline\\unin.ini";
    TempRoot::writeFile(Host(log), "old bytes");
    ASSERT_TRUE(win::SetFileAttributesA(log, win::FILE_ATTRIBUTE_READONLY));
    RecordingServer progman;
    AnswerNextMessageBox();
    Activate();

    EXPECT_EQ(messageText, win::ToQt("Cannot create file " + log + "."));
    EXPECT_EQ(copyfiles.Label1->text(), "Generating Icons.");
    EXPECT_FALSE(copyfiles.Button1->isVisible());
    EXPECT_FALSE(win::FileExists("C:\\WINDOWS\\skyline.ini"));
    // The title bar's close box still closes it.
    copyfiles.close();
    EXPECT_FALSE(copyfiles.isVisible());
}

} // namespace
