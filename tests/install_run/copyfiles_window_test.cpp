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
#include <QMessageBox>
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

// The boxes a failed run shows, answered in turn: the error, then the
// question whether to undo (answered as given), then what the undo did.
class FailedRunTest : public CopyWindowTest {
  protected:
    void AnswerBoxes(QMessageBox::StandardButton undo) {
        WhenModalShows([this, undo](QWidget* error) {
            texts << MessageBoxText(error);
            WhenModalShows([this, undo](QWidget* question) {
                texts << MessageBoxText(question);
                if (undo == QMessageBox::Yes)
                    WhenModalShows([this](QWidget* report) {
                        texts << MessageBoxText(report);
                        AcceptMessageBox(report);
                    });
                auto* box = qobject_cast<QMessageBox*>(question);
                ASSERT_TRUE(box && box->button(undo));
                QTest::mouseClick(box->button(undo), Qt::LeftButton);
            });
            AcceptMessageBox(error);
        });
    }
    void Run() {
        copyfiles.show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return answered(); }, 20000));
        QTest::qWait(50); // the last box closes and the handler returns
    }
    bool answered() const { return texts.size() >= expectedBoxes; }

    QStringList texts;
    qsizetype expectedBoxes = 2;
};

const char* const kUndoQuestion = "The installation did not finish. Undo what it has done so far?";

TEST_F(FailedRunTest, UnwritableLogStopsBeforeAnyCopyAndKeepsDoneHidden) {
    const std::string log = "c:\\program files\\Skyline\\unin.ini";
    TempRoot::writeFile(Host(log), "old bytes");
    ASSERT_TRUE(win::SetFileAttributesA(log, win::FILE_ATTRIBUTE_READONLY));
    RecordingServer progman;
    AnswerBoxes(QMessageBox::No);
    Run();

    EXPECT_EQ(texts, (QStringList{win::ToQt("Cannot create file " + log + "."), kUndoQuestion}));
    EXPECT_EQ(FileText(log), "old bytes");
    EXPECT_FALSE(win::FileExists("c:\\program files\\Skyline\\pinball.exe"));
    EXPECT_FALSE(copyfiles.Button1->isVisible());
    EXPECT_TRUE(progman.Finish().empty());
    // The title bar's close box still closes it.
    copyfiles.close();
    EXPECT_FALSE(copyfiles.isVisible());
}

// A copy that fails (the user's read-only file in the system folder): Yes
// takes the run back to the tree it found, No leaves what was copied.
TEST_F(FailedRunTest, FailedCopyIsUndoneOnYesAndKeptOnNo) {
    const std::string users = "C:\\WINDOWS\\system\\skysnd.dll";
    TempRoot::writeFile(Host(users), "the user's library");
    ASSERT_TRUE(win::SetFileAttributesA(users, win::FILE_ATTRIBUTE_READONLY));
    const std::string table = "c:\\program files\\Skyline\\TABLES.DAT";
    TempRoot::writeFile(Host(table), "the user's table");
    for (const auto answer : {QMessageBox::Yes, QMessageBox::No}) {
        RecordingServer progman;
        texts.clear();
        expectedBoxes = answer == QMessageBox::Yes ? 3 : 2;
        AnswerBoxes(answer);
        Tcopyfiles window{main};
        window.timings = QuickTimings();
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return answered(); }, 20000));
        QTest::qWait(50);

        ASSERT_GE(texts.size(), 2);
        EXPECT_EQ(texts[0], win::ToQt("Cannot create file " + users + "."));
        EXPECT_EQ(texts[1], kUndoQuestion);
        EXPECT_FALSE(window.Button1->isVisible());
        EXPECT_EQ(FileText(users), "the user's library");
        if (answer == QMessageBox::Yes) {
            EXPECT_EQ(texts.value(2), "Everything the installation had done is undone.");
            EXPECT_EQ(FileText(table), "the user's table");
            EXPECT_FALSE(win::FileExists("c:\\program files\\Skyline\\pinball.exe"));
            EXPECT_FALSE(win::FileExists("c:\\program files\\Skyline\\unin.ini"));
        } else {
            EXPECT_EQ(FileText(table), MediaBytes("TABLES.DAT"));
            EXPECT_TRUE(win::FileExists("c:\\program files\\Skyline\\unin.ini"));
        }
        window.close();
    }
}

} // namespace
