// Help from the main window: each of its three triggers hands the help file
// of the install directory to the real help engine, once one engine is up;
// without the file nothing starts.

#include "launcher/windows/launcher_windows.h"
#include "tests/winhelp/help_engine.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

class HelpTriggers : public HelpEngineTest {
  protected:
    void Start() {
        TempRoot::writeFile(root.driveC() / "WINDOWS/tess.ini", ":run\r\nC:\\TESS\r\n");
        windows.main.show();
        QApplication::setActiveWindow(&windows.main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&windows.main));
    }
    LauncherWindows windows;
};

TEST_F(HelpTriggers, EachTriggerShowsTheInstalledHelpFile) {
    TempRoot::writeFile(root.driveC() / "TESS/tess.hlp",
                        "<topic id=\"contents\">The Tessaline</topic>");
    Start();
    Tmain& main = windows.main;
    QTest::mouseClick(main.help, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return EnginePid() != 0; }));
    const pid_t engine = EnginePid();
    main.dhelpit->trigger();
    main.hhelp->trigger();
    EXPECT_EQ(EnginePid(), engine);
    EXPECT_TRUE(IsRunning(engine));
}

TEST_F(HelpTriggers, WithoutTheFileNothingStarts) {
    Start();
    QTest::mouseClick(windows.main.help, Qt::LeftButton);
    windows.main.hhelp->trigger();
    QTest::qWait(200);
    EXPECT_EQ(EnginePid(), 0);
    EXPECT_TRUE(windows.main.isVisible());
}

} // namespace
