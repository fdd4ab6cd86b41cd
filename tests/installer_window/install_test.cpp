// Install, Exit and About on the main window: the empty-folder message, the
// change to line 1, the copy window shown modally, and edits that survive
// the program's own modal windows.

#include "installer/windows/installer_windows.h"
#include "platform/drives.h"
#include "tests/installer_window/installer_fixture.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Each test starts with the sample script and a program file in C:\SETUP and with the windows up
// without an error box. A fatal failure in SetUp keeps the test body from running.
class Install : public InstallerWindowTest {
  protected:
    void SetUp() override {
        PutMedia(SampleScript());
        TempRoot::writeFile(Host("C:\\SETUP") / "pinball.exe", "program");
        ASSERT_TRUE(Start().isEmpty());
    }

    // Sends real key events where setText would put the text in directly, so the field handles it
    // as a user's typing. Ctrl+A and Delete clear the old text first; with an empty text the field
    // is simply left empty. For a combo box, pass its line edit.
    void TypeInto(QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
};

TEST_F(Install, EmptyFolderShowsTheSetupMessageAndChangesNothing) {
    Tmain& main = windows->main;
    TypeInto(main.smenu->lineEdit(), "");
    QWidget* shown = nullptr;
    QString message;
    // Registered before the click, which does not return until the modal window is closed. The
    // label is read here, while the window shows.
    WhenModalShows([&](QWidget* window) {
        shown = window;
        message = windows->efolder.Label1->text();
        QTest::mouseClick(windows->efolder.Button1, Qt::LeftButton);
    });
    QTest::mouseClick(main.Button2, Qt::LeftButton);

    EXPECT_EQ(shown, &windows->efolder);
    EXPECT_EQ(message, "Please enter a Start Menu Folder");
    EXPECT_FALSE(windows->efolder.isVisible());
    EXPECT_EQ(main.ini.lines(), SampleScript());
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.Button2->isHidden());
    EXPECT_FALSE(windows->copyfiles.isVisible());
}

TEST_F(Install, TypedFolderReplacesLine1UnchangedAndShowsTheCopyWindow) {
    Tmain& main = windows->main;
    TypeInto(main.smenu->lineEdit(), "My Games");

    // The copy window runs the install on its activation; whatever it asks
    // is answered, and the window is closed once it is waiting for Done.
    bool copyWindowShown = false;
    bool mainHiddenMeanwhile = false;
    QElapsedTimer deadline;
    deadline.start();
    // A repeating timer is used because several modal windows may follow each other during one
    // click; their event loops keep it ticking. It is declared after the variables its handler
    // captures by reference, so it is destroyed before them.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A message box on top of the copy window is the active modal widget, so it is accepted
        // first and the copy window gets its turn on a later tick.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            AcceptMessageBox(box);
        } else if (modal == &windows->copyfiles && !windows->copyfiles.isHidden()) {
            copyWindowShown = true;
            // Has to be read now: the check after the click sees main hidden as well and could not
            // tell when that happened.
            mainHiddenMeanwhile = !main.isVisible();
            windows->copyfiles.close();
        } else if (deadline.elapsed() > 60000) {
            poll.stop();
            ADD_FAILURE() << "the copy window never showed";
        }
    });
    poll.start(10);
    QTest::mouseClick(main.Button2, Qt::LeftButton);
    poll.stop();

    EXPECT_TRUE(copyWindowShown);
    EXPECT_TRUE(mainHiddenMeanwhile);
    std::vector<std::string> expected = SampleScript();
    expected[1] = "My Games";
    EXPECT_EQ(main.ini.lines(), expected);
    // isHidden tells whether the button itself was hidden. isVisible would be false anyway, as its
    // window is hidden by then.
    EXPECT_TRUE(main.Button2->isHidden());
    EXPECT_FALSE(main.isVisible());
}

// Return is sent to the three text fields in turn. A button that reacted would either open a
// window, which the poll records, or be Exit, which would leave main invisible.
TEST_F(Install, EnterInAFieldPressesNoButton) {
    Tmain& main = windows->main;
    // Whatever window a pressed button would show is recorded and closed.
    QWidget* shown = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Closing the window also lets the key click return if a modal window was opened by it;
        // otherwise the test would hang.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal;
            modal->close();
        }
    });
    poll.start(10);
    for (QWidget* field : {static_cast<QWidget*>(main.s), static_cast<QWidget*>(main.d),
                           static_cast<QWidget*>(main.smenu->lineEdit())}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
    }
    poll.stop();

    EXPECT_EQ(shown, nullptr);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.ini.lines(), SampleScript());
}

// Exit closes the window without touching the loaded script lines.
TEST_F(Install, ExitClosesTheMainWindow) {
    QTest::mouseClick(windows->main.Button1, Qt::LeftButton);
    EXPECT_FALSE(windows->main.isVisible());
    EXPECT_EQ(windows->main.ini.lines(), SampleScript());
}

TEST_F(Install, EditsSurviveTheAboutBox) {
    Tmain& main = windows->main;
    TypeInto(main.s, "E:\\MEDIA");
    TypeInto(main.d, "c:\\games\\Sky");
    TypeInto(main.smenu->lineEdit(), "Pinball");

    QStringList texts;
    WhenModalShows([&](QWidget* window) {
        ASSERT_EQ(window, &windows->AboutBox);
        const TAboutBox& about = windows->AboutBox;
        texts << about.windowTitle() << about.ProductName->text() << about.Version->text();
        QTest::mouseClick(windows->AboutBox.OKButton, Qt::LeftButton);
    });
    QTest::mouseClick(main.Button3, Qt::LeftButton);

    EXPECT_EQ(texts, (QStringList{"About", "Quistal", "1.00"}));
    EXPECT_FALSE(windows->AboutBox.isVisible());
    main.activateWindow();
    // The fields are read once main is active again, so that a filling repeated on activation
    // would show up as lost edits.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(Text(main.s->text()), "E:\\MEDIA");
    EXPECT_EQ(Text(main.d->text()), "c:\\games\\Sky");
    EXPECT_EQ(Text(main.smenu->currentText()), "Pinball");
    EXPECT_EQ(main.ini.lines(), SampleScript());
}

// One folder name that Install must refuse, with the full text of the message box it causes.
struct RefusedFolder {
    const char* name;
    const char* typed;
    const char* message;
};

void PrintTo(const RefusedFolder& c, std::ostream* out) {
    *out << c.name;
}

// Takes the media and TypeInto from Install, so each case starts from a setup that could otherwise
// be installed.
class UnusableFolder : public Install, public ::testing::WithParamInterface<RefusedFolder> {};

TEST_P(UnusableFolder, IsRefusedWithASetupMessageAndNothingInstalled) {
    Tmain& main = windows->main;
    TypeInto(main.smenu->lineEdit(), GetParam().typed);
    QString title, text;
    WhenModalShows([&](QWidget* window) {
        // These names are answered in a QMessageBox, while an empty folder gets the separate
        // efolder window.
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_TRUE(box);
        title = box->windowTitle();
        text = box->text();
        // The message quotes what the user typed and lists characters such as < and >, so it must
        // be shown as plain text and not read as markup.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        AcceptMessageBox(box);
    });
    QTest::mouseClick(main.Button2, Qt::LeftButton);

    EXPECT_EQ(title, "Setup Message");
    EXPECT_EQ(text, GetParam().message);
    EXPECT_EQ(main.ini.lines(), SampleScript());
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.Button2->isHidden());
    EXPECT_FALSE(windows->copyfiles.isVisible());
    // Shows that the refusal came before the destination folder was made.
    EXPECT_FALSE(fs::exists(Host(R"(c:\program files\Skyline)")));
}

// Each name meets a different rule. Three blanks also have blanks at both ends, but are reported
// as blanks only, so that rule comes first. The quoted text keeps its blanks, which shows that the
// name is not trimmed before the check.
INSTANTIATE_TEST_SUITE_P(
    Install, UnusableFolder,
    ::testing::Values(
        RefusedFolder{"Backslash", "Games\\Sub",
                      "Please enter another Start Menu Folder: \"Games\\Sub\" holds one of the "
                      "characters \\ / : * ? \" < > | or a control character."},
        RefusedFolder{"BlanksAround", "  My Games  ",
                      "Please enter another Start Menu Folder: \"  My Games  \" has blanks at its "
                      "start or end."},
        RefusedFolder{"BlanksOnly", "   ",
                      "Please enter another Start Menu Folder: \"   \" is made of blanks only."},
        RefusedFolder{"DotDot", "..",
                      "Please enter another Start Menu Folder: \"..\" is made of dots only."}),
    [](const auto& info) { return std::string(info.param.name); });

class TitleCheck : public InstallerWindowTest {};

TEST_F(TitleCheck, UnusableTitleIsReportedWithItsScriptLineAndNothingInstalled) {
    std::vector<std::string> script = SampleScript();
    script[2] = "Sky/line Pinball";
    PutMedia(script);
    ASSERT_TRUE(Start().isEmpty());
    Tmain& main = windows->main;

    ErrorBoxes errors;
    QTest::mouseClick(main.Button2, Qt::LeftButton);
    EXPECT_EQ(errors.texts(),
              QStringList{"Line 2 of setup.ini, the title \"Sky/line Pinball\" that names the "
                          "Program Manager items, holds one of the characters \\ / : * ? \" < > "
                          "| or a control character."});
    EXPECT_EQ(main.ini.lines(), script);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(windows->copyfiles.isVisible());
}

// Leaves the script to each test, because Install's SetUp requires a script that starts without
// errors.
class ShortScript : public InstallerWindowTest {};

// Three lines are 0 to 2, short of the five fixed ones. Start-up reports this once, and Install
// checks again instead of relying on the earlier report.
TEST_F(ShortScript, InstallReportsTheScriptAgainAndInstallsNothing) {
    PutMedia({"\\Skyline", "Skyline", "Skyline Pinball"});
    ASSERT_EQ(Start().size(), 1);
    Tmain& main = windows->main;
    // A folder is filled in so that an empty one cannot be what stops the install.
    main.smenu->setEditText("Skyline");

    ErrorBoxes errors;
    QTest::mouseClick(main.Button2, Qt::LeftButton);
    EXPECT_EQ(errors.texts(), QStringList{"C:\\SETUP\\setup.ini has 3 lines; a setup script "
                                          "needs at least 5 (lines 0 to 4)."});
    EXPECT_EQ(main.ini.lines(),
              (std::vector<std::string>{"\\Skyline", "Skyline", "Skyline Pinball"}));
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(main.Button2->isHidden());
    EXPECT_FALSE(windows->copyfiles.isVisible());
}

// A script that could not be opened leaves an empty list, so Install reports 0 lines and does not
// repeat the start-up's error about the file.
TEST_F(ShortScript, MissingScriptMakesInstallReportNoLines) {
    MakeFolder("C:\\EMPTY");
    ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\EMPTY"));
    ASSERT_EQ(Start().size(), 1);
    windows->main.smenu->setEditText("Skyline");

    ErrorBoxes errors;
    QTest::mouseClick(windows->main.Button2, Qt::LeftButton);
    EXPECT_EQ(errors.texts(), QStringList{"C:\\EMPTY\\setup.ini has 0 lines; a setup script "
                                          "needs at least 5 (lines 0 to 4)."});
    EXPECT_EQ(windows->main.ini.count(), 0u);
    EXPECT_TRUE(windows->main.isVisible());
}

} // namespace
