// Run and Setup of an entry whose program cannot be started show why in the
// error box, and Close on Run still closes the launcher after a failed Run.

#include "launcher/windows/name_list.h"
#include "tests/launcher_window/launcher_fixture.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <ostream>

namespace {

// Each case is one click. setup picks the button, and with it which of the entry's two commands
// the message must quote.
struct FailureCase {
    const char* name;
    bool setup;
    bool closeOnRun;
    const char* message; // $D stands for the root's drives file
};

// Named by its case in test listings.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class StartFailureWindow : public LauncherFixture,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailureWindow, ErrorBoxSaysWhy) {
    const FailureCase& c = GetParam();
    // An entry takes four lines: name, run command, setup command and a line holding one space.
    // The two commands fail for different reasons, a file that does not exist and a drive that is
    // not mapped.
    WriteFiles("Doom\r\nC:\\DOOM\\DOOM.EXE -warp 1\r\nQ:\\SETUP.EXE\r\n \r\n");
    Start();
    main.runclose->setChecked(c.closeOnRun);
    ClickTab(0);
    ClickItem(main.doslist, 0);
    QString text;
    QString title;
    // Registered before the click because the box is modal and has to be answered while the click
    // is still being handled. If no box appears, text stays empty and the comparison below fails.
    WhenModalShows([&](QWidget* box) {
        text = MessageBoxText(box);
        title = box->windowTitle();
        AcceptMessageBox(box);
    });
    QTest::mouseClick(c.setup ? main.rsetup : main.rprog, Qt::LeftButton);
    std::string message = c.message;
    // The root's path is known only at run time, so the case table carries $D in its place;
    // messages without it are compared unchanged.
    if (const std::size_t at = message.find("$D"); at != std::string::npos)
        message.replace(at, 2, (root.path() / "drives").string());
    EXPECT_EQ(text.toStdString(), message);
    EXPECT_EQ(title, QApplication::applicationName());
    // Close on Run applies to Run alone: SetupOnADriveNotMapped ticks it too, yet the window must
    // stay.
    if (c.closeOnRun && !c.setup)
        EXPECT_TRUE(WaitUntilClosed());
    else
        EXPECT_TRUE(main.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StartFailureWindow,
    ::testing::Values(
        FailureCase{"Run", false, false,
                    "The entry Doom: C:\\DOOM\\DOOM.EXE -warp 1 could not be started: "
                    "C:\\DOOM\\DOOM.EXE does not exist."},
        FailureCase{"RunWithCloseOnRun", false, true,
                    "The entry Doom: C:\\DOOM\\DOOM.EXE -warp 1 could not be started: "
                    "C:\\DOOM\\DOOM.EXE does not exist."},
        FailureCase{"SetupOnADriveNotMapped", true, true,
                    "The entry Doom: Q:\\SETUP.EXE could not be started: drive Q: is not mapped: "
                    "map it to a folder with a line such as Q=/home/me/dos in $D."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
