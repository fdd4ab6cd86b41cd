// The launcher's About box: its controls where the design puts them, and the
// three ways to close it.

#include "launcher/windows/about_box.h"
#include "tests/support/modal.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks a freshly built box against fixed texts and pixel positions without showing it, then
// closes a shown one by mouse, key and window close. The closing test registers a callback, enters
// the modal loop and looks at the box again after the loop has ended. Each way of closing is a
// function in a table, so one test body serves them all.
TEST(AboutBoxTest, ShowsTheProductAndVersionWhereTheDesignPutsThem) {
    TAboutBox about;
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.size(), QSize(298, 219));
    // Equal minimum and maximum sizes mean the user cannot resize the box.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(about.Panel1->geometry(), QRect(8, 8, 281, 161));
    EXPECT_EQ(about.ProgramIcon->parentWidget(), about.Panel1);
    EXPECT_EQ(about.ProgramIcon->geometry(), QRect(8, 16, 65, 41));
    EXPECT_TRUE(about.ProgramIcon->hasScaledContents());
    EXPECT_FALSE(about.ProgramIcon->pixmap().isNull());
    EXPECT_EQ(about.ProductName->text(), "The Tessaline");
    EXPECT_EQ(about.ProductName->pos(), QPoint(88, 8));
    EXPECT_EQ(about.Version->text(), "Version 4.06");
    EXPECT_EQ(about.Version->pos(), QPoint(88, 24));
    EXPECT_EQ(about.OKButton->text(), "OK");
    EXPECT_EQ(about.OKButton->geometry(), QRect(152, 184, 75, 25));
    EXPECT_TRUE(about.OKButton->isDefault());
}

struct CloseCase {
    const char* name;
    std::function<void(TAboutBox&)> close;
};

class AboutBoxCloseTest : public ::testing::TestWithParam<CloseCase> {};

// Shown twice in a row, the box closes each time and looks the same.
TEST_P(AboutBoxCloseTest, ClosesTheModalBox) {
    TAboutBox about;
    for (int showing = 0; showing < 2; ++showing) {
        QString seen;
        // Registered before ShowModal, which does not return until the box closes; the callback is
        // what closes it.
        WhenModalShows([&](QWidget* window) {
            ASSERT_EQ(window, &about);
            seen = about.ProductName->text() + " " + about.Version->text();
            GetParam().close(about);
        });
        about.ShowModal();
        EXPECT_FALSE(about.isVisible());
        // The text was collected inside the callback, so an empty string here would mean that the
        // callback never ran.
        EXPECT_EQ(seen, "The Tessaline Version 4.06");
    }
}

// The click goes to the button, while the key press and close() go to the box itself.
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutBoxCloseTest,
    ::testing::Values(
        CloseCase{"OKButton",
                  [](TAboutBox& about) { QTest::mouseClick(about.OKButton, Qt::LeftButton); }},
        CloseCase{"EnterKey", [](TAboutBox& about) { QTest::keyClick(&about, Qt::Key_Return); }},
        CloseCase{"CloseBox", [](TAboutBox& about) { about.close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
