// A program's main window comes up in the show state its starter asked for:
// minimised and leaving the focus where it was, or normal and active.

#include "platform/processes.h"
#include "platform/ui/show_as_started.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The show state handed over at start, for one test.
class StartedShowing {
  public:
    explicit StartedShowing(const char* show) { setenv("VANTOREL_SHOW_WINDOW", show, 1); }
    ~StartedShowing() { unsetenv("VANTOREL_SHOW_WINDOW"); }
    StartedShowing(const StartedShowing&) = delete;
    StartedShowing& operator=(const StartedShowing&) = delete;
};

// The window the user works in when the program starts.
class ShowAsStarted : public ::testing::Test {
  protected:
    void SetUp() override {
        working.setWindowTitle("working");
        working.show();
        QApplication::setActiveWindow(&working);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&working));
    }
    QWidget working;
    QWidget started;
};

TEST_F(ShowAsStarted, MinimisedNotActivatedLeavesTheFocusWhereItWas) {
    StartedShowing show("7");
    win::STARTUPINFOA startup;
    win::GetStartupInfoA(startup);
    EXPECT_EQ(startup.dwFlags, win::STARTF_USESHOWWINDOW);
    EXPECT_EQ(startup.wShowWindow, win::SW_SHOWMINNOACTIVE);

    win::ShowAsStarted(started);

    EXPECT_TRUE(started.isVisible());
    EXPECT_TRUE(started.isMinimized());
    // The window system is asked not to activate it. (The offscreen
    // platform that tests run on activates every window it shows, so the
    // activation itself cannot be seen here.)
    EXPECT_TRUE(started.testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST_F(ShowAsStarted, NormalShowsTheWindowActive) {
    StartedShowing show("1");
    win::ShowAsStarted(started);

    EXPECT_TRUE(QTest::qWaitForWindowActive(&started));
    EXPECT_FALSE(started.isMinimized());
    EXPECT_FALSE(started.testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST_F(ShowAsStarted, WithoutAStarterOfThisSystemItShowsNormally) {
    win::STARTUPINFOA startup;
    win::GetStartupInfoA(startup);
    EXPECT_EQ(startup.dwFlags, 0u);

    win::ShowAsStarted(started);
    EXPECT_TRUE(started.isVisible());
    EXPECT_FALSE(started.isMinimized());
}

} // namespace
