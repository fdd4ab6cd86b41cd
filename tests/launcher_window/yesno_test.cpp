// The yes/no window: its look, and only "Yes" answering yes.

#include "launcher/windows/yesno.h"
#include "tests/support/modal.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks a freshly built yes/no window, first its geometry and texts, then what Ask returns. Ask
// does not return until the window is answered or closed, so each test answer is arranged with
// WhenModalShows before the call. One window serves three questions in a row, which would reveal
// an answer carried over from the one before.
TEST(YesNo, LooksAsDesigned) {
    Tyesno yesno;
    EXPECT_EQ(yesno.windowTitle(), "Dialog");
    EXPECT_EQ(yesno.size(), QSize(167, 78));
    EXPECT_EQ(yesno.Bevel1->geometry(), QRect(8, 8, 153, 33));
    EXPECT_EQ(yesno.question->geometry(), QRect(16, 16, 137, 17));
    EXPECT_EQ(yesno.question->text(), "Are You Sure?");
    EXPECT_TRUE(yesno.question->font().bold());
    EXPECT_EQ(yesno.yes->geometry(), QRect(8, 48, 73, 25));
    EXPECT_EQ(yesno.yes->text(), "Yes");
    EXPECT_EQ(yesno.no->geometry(), QRect(88, 48, 73, 25));
    EXPECT_EQ(yesno.no->text(), "no");
    EXPECT_TRUE(yesno.no->font().bold());
}

TEST(YesNo, OnlyYesAnswersYesWhateverCameBefore) {
    Tyesno yesno;
    WhenModalShows([&](QWidget*) { QTest::mouseClick(yesno.yes, Qt::LeftButton); });
    EXPECT_TRUE(yesno.Ask("Save Changes?"));
    // Ask puts its argument in place of the designed question.
    EXPECT_EQ(yesno.question->text(), "Save Changes?");

    // Closed without a button: no, though the last answer was yes.
    WhenModalShows([&](QWidget* window) { window->close(); });
    EXPECT_FALSE(yesno.Ask("Are You Sure?"));

    WhenModalShows([&](QWidget*) { QTest::mouseClick(yesno.no, Qt::LeftButton); });
    EXPECT_FALSE(yesno.Ask("Are You Sure?"));
    // The answer is also kept as text in ynvar.
    EXPECT_EQ(yesno.ynvar->text(), "n");
}

} // namespace
