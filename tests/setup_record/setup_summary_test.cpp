// The summary window of a recorded setup on its own: its controls at their
// places, the default button, and what each mouse button does on the list
// of programs.

#include "launcher/windows/setup_summary.h"
#include "tests/support/temp_root.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shows the summary window by itself with made-up offers and checks its layout, its answers and
// its list of programs. Each test fills the window through Show, which calls Put before the window
// appears, then sends key and mouse events and reads Answer or PickedProgram. The offer built here
// has two programs, so a click can move the pick from the first to the second. Its default answer
// is left to the caller, as it decides which button Enter presses.
SetupOffer OfferWithPrograms(SetupAnswer defaultAnswer) {
    return {"Game",
            "The setup of Game ended.",
            {"Added: 3 files, 1 folder", "Programs: C:\\GAME\\GAME.EXE, C:\\GAME\\SETSOUND.EXE"},
            defaultAnswer,
            {"C:\\GAME\\GAME.EXE", "C:\\GAME\\SETSOUND.EXE"}};
}

class SetupSummaryTest : public RootTest {
  protected:
    void Show(const SetupOffer& offer) {
        // The offer goes in before the window is shown, so that it appears with its final text,
        // list and default button.
        summary.Put(offer);
        summary.show();
        // Geometry and clicks count on a window that is really on the screen. The ASSERT is also
        // why this method returns void.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&summary));
    }

    // The point is in the coordinates of the list's viewport, so clicks aimed with it must be sent
    // to the viewport and not to the list itself.
    QPoint ItemCentre(int row) const {
        return summary.programs->visualItemRect(summary.programs->item(row)).center();
    }

    Tsetupsummary summary;
};

TEST_F(SetupSummaryTest, ControlsSitAtTheirPlaces) {
    Show(OfferWithPrograms(SetupAnswer::Keep));
    EXPECT_EQ(summary.size(), QSize(336, 264));
    // Each place is x, y, width and height. Keep ends at 176 + 73 = 249, six pixels before Undo,
    // and Undo ends at 328, which leaves the same margin of 8 on the right of the 336 wide window
    // as on the left.
    const std::pair<QWidget*, QRect> places[] = {
        {summary.heading, {8, 8, 320, 17}},     {summary.summary, {8, 30, 320, 106}},
        {summary.pickLabel, {8, 140, 320, 13}}, {summary.programs, {8, 156, 320, 68}},
        {summary.keep, {176, 232, 73, 25}},     {summary.undo, {255, 232, 73, 25}},
    };
    for (const auto& [control, place] : places)
        EXPECT_EQ(control->geometry(), place) << control->metaObject()->className();
    // The lines of the offer are joined by single newlines, with none after the last.
    EXPECT_EQ(summary.summary->text().toStdString(),
              "Added: 3 files, 1 folder\nPrograms: C:\\GAME\\GAME.EXE, C:\\GAME\\SETSOUND.EXE");
}

struct DefaultCase {
    const char* name;
    SetupAnswer defaultAnswer;
};

class DefaultAnswerTest : public SetupSummaryTest,
                          public ::testing::WithParamInterface<DefaultCase> {};

// Enter and the title bar's close both answer with the default.
TEST_P(DefaultAnswerTest, EnterAndCloseGiveTheDefault) {
    const SetupAnswer expected = GetParam().defaultAnswer;
    // The window is reused: an earlier showing's answer must not carry over.
    const SetupAnswer other = expected == SetupAnswer::Keep ? SetupAnswer::Undo : SetupAnswer::Keep;
    // Leaves the opposite answer behind in the same window before the showings that count.
    Show(OfferWithPrograms(other));
    QTest::keyClick(&summary, Qt::Key_Return);
    EXPECT_EQ(summary.Answer(), other);

    Show(OfferWithPrograms(expected));
    // Both buttons are checked, since the default must also have left the button that had it in
    // the showing before.
    EXPECT_EQ(summary.undo->isDefault(), expected == SetupAnswer::Undo);
    EXPECT_EQ(summary.keep->isDefault(), expected == SetupAnswer::Keep);
    QTest::keyClick(&summary, Qt::Key_Return);
    EXPECT_FALSE(summary.isVisible());
    EXPECT_EQ(summary.Answer(), expected);

    Show(OfferWithPrograms(expected));
    summary.close();
    EXPECT_EQ(summary.Answer(), expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, DefaultAnswerTest,
                         ::testing::Values(DefaultCase{"Keep", SetupAnswer::Keep},
                                           DefaultCase{"Undo", SetupAnswer::Undo}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupSummaryTest, WithoutProgramsToPickTheListIsHidden) {
    SetupOffer offer = OfferWithPrograms(SetupAnswer::Keep);
    // Only the candidates are removed; the text still has its "Programs:" line. The list therefore
    // depends on the candidates and not on what the summary says.
    offer.runCandidates.clear();
    Show(offer);
    EXPECT_FALSE(summary.programs->isVisible());
    EXPECT_FALSE(summary.pickLabel->isVisible());
    EXPECT_FALSE(summary.PickedProgram());
}

struct ClickCase {
    const char* name;
    Qt::MouseButton button;
    // True aims at the second program, false at the empty part of the list.
    bool onItem;
    bool doubleClick;
    // The pick after the click, starting from the first program picked.
    const char* picked;
};

class ListClickTest : public SetupSummaryTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ListClickTest, OnlyTheLeftButtonPicksAndBlankSpacePicksNone) {
    const ClickCase& c = GetParam();
    Show(OfferWithPrograms(SetupAnswer::Keep));
    // Starting with the first program picked separates the three outcomes: the pick moves to the
    // second, stays, or is gone.
    QTest::mouseClick(summary.programs->viewport(), Qt::LeftButton, {}, ItemCentre(0));
    ASSERT_EQ(summary.PickedProgram(), "C:\\GAME\\GAME.EXE");

    // The list is 320 by 68, so this point is halfway across and near the bottom, below the two
    // rows.
    const QPoint at = c.onItem ? ItemCentre(1) : QPoint(160, 60);
    if (c.doubleClick)
        QTest::mouseDClick(summary.programs->viewport(), c.button, {}, at);
    else
        QTest::mouseClick(summary.programs->viewport(), c.button, {}, at);
    const auto picked = summary.PickedProgram();
    // A null pointer in the case means that no program may be picked. The message after
    // EXPECT_FALSE reads the pick only when the check fails, so an empty one is not dereferenced.
    if (c.picked)
        EXPECT_EQ(picked, c.picked);
    else
        EXPECT_FALSE(picked) << *picked;
    // A click on the list answers nothing.
    EXPECT_TRUE(summary.isVisible());
}

// Right, middle and back are aimed at the second program and must leave the first one picked. On
// blank space the left button clears the pick, while the right button leaves it. A double click
// picks as a single one does and does not close the window.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ListClickTest,
    ::testing::Values(ClickCase{"Left", Qt::LeftButton, true, false, "C:\\GAME\\SETSOUND.EXE"},
                      ClickCase{"LeftDouble", Qt::LeftButton, true, true, "C:\\GAME\\SETSOUND.EXE"},
                      ClickCase{"Right", Qt::RightButton, true, false, "C:\\GAME\\GAME.EXE"},
                      ClickCase{"Middle", Qt::MiddleButton, true, false, "C:\\GAME\\GAME.EXE"},
                      ClickCase{"Back", Qt::BackButton, true, false, "C:\\GAME\\GAME.EXE"},
                      ClickCase{"LeftOnBlank", Qt::LeftButton, false, false, nullptr},
                      ClickCase{"RightOnBlank", Qt::RightButton, false, false,
                                "C:\\GAME\\GAME.EXE"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
