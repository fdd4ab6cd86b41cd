// Pages, list selections and the drop box: what each shows as the current
// entry.

#include "launcher/windows/name_list.h"
#include "tests/launcher_window/launcher_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives the main window with mouse, keyboard and focus changes and compares the six details
// fields, joined by bars, with the expected entry. SetUp writes the default catalogue and starts
// the launcher, so each test begins with nothing selected and the drop box shut. The tests then
// move between page 0 (Dos), page 1 (Win) and page 2 (Help), and the last field tells which list
// the entry came from. A separate event filter records window heights for the sliding drop box.
class Selection : public LauncherFixture {
  protected:
    void SetUp() override {
        WriteFiles();
        Start();
    }
};

TEST_F(Selection, ClickingAnItemShowsItsOwnFiles) {
    ClickTab(0);
    ClickItem(main.doslist, 0);
    EXPECT_EQ(Details(), "Chess|Chess|Chess|C:\\CHESS\\CHESS.EXE|C:\\CHESS\\SETUP.EXE|dos");
    ClickItem(main.doslist, 1);
    EXPECT_EQ(Details(), "Chess II|Chess II|Chess II|C:\\CHESS2\\CHESS2.EXE|NONE|dos");
}

TEST_F(Selection, AWindowsEntryIsShownWithoutItsMarker) {
    ClickTab(1);
    ClickItem(main.winlist, 0);
    EXPECT_EQ(Details(), "Write|Write|Write|C:\\WINDOWS\\WRITE.EXE|none|win");
    // The stored line still has the "+" after the name, so the marker is dropped for display and
    // not from the catalogue.
    EXPECT_EQ(main.session.catalogue.windata()[0], "Write+^C:\\WINDOWS\\WRITE.EXE^none");
}

TEST_F(Selection, MovingTheSelectionWithTheKeyboardShowsTheEntry) {
    ClickTab(0);
    ClickItem(main.doslist, 0);
    QTest::keyClick(main.doslist, Qt::Key_Down);
    EXPECT_EQ(main.doslist->ItemIndex(), 1);
    EXPECT_EQ(Details(), "Chess II|Chess II|Chess II|C:\\CHESS2\\CHESS2.EXE|NONE|dos");
}

TEST_F(Selection, APageWithoutSelectionEmptiesTheDetails) {
    ClickTab(0);
    ClickItem(main.doslist, 2);
    ClickTab(1);
    // The Dos entry's five texts are cleared, but the kind still switches to "win" with the page.
    EXPECT_EQ(Details(), "|||||win");
}

TEST_F(Selection, TheHelpPageKeepsTheCurrentEntry) {
    ClickTab(0);
    ClickItem(main.doslist, 2);
    ClickTab(2);
    EXPECT_EQ(Details(), "doom|doom|doom|C:\\DOOM\\DOOM.EXE|C:\\DOOM\\SETUP.EXE|dos");
    EXPECT_EQ(main.doslist->ItemIndex(), 2);
}

TEST_F(Selection, ADosTabClickFromTheSearchBoxShowsTheDosSelection) {
    ClickTab(0);
    ClickItem(main.doslist, 1);
    ClickTab(1);
    ClickItem(main.winlist, 0);
    main.dropbox();
    // The case depends on focus having left the lists for the search box, so it stops here if
    // opening the box did not move it.
    ASSERT_TRUE(main.progselect->hasFocus());
    ClickTab(0);
    EXPECT_EQ(Details(), "Chess II|Chess II|Chess II|C:\\CHESS2\\CHESS2.EXE|NONE|dos");
}

TEST_F(Selection, FocusEnteringAListPageShowsItsSelection) {
    ClickTab(1);
    ClickItem(main.winlist, 0);
    main.progselect->setFocus();
    main.progselect->selectAll();
    QTest::keyClicks(main.progselect, "typed");
    ASSERT_EQ(main.progselect->text(), "typed");
    // Focus alone, without a click, has to replace the typed text with the entry still selected in
    // the list.
    main.winlist->setFocus();
    EXPECT_EQ(Details(), "Write|Write|Write|C:\\WINDOWS\\WRITE.EXE|none|win");
}

TEST_F(Selection, AProgramPageChangeRunsNoPageHandler) {
    ClickTab(0);
    ClickItem(main.doslist, 0);
    // Focus is put in the search box first, since focus entering a list page would itself change
    // the details.
    main.progselect->setFocus();
    main.ShowPage(main.TabSheet2);
    EXPECT_EQ(main.PageControl1->currentWidget(), main.TabSheet2);
    EXPECT_EQ(Details(), "Chess|Chess|Chess|C:\\CHESS\\CHESS.EXE|C:\\CHESS\\SETUP.EXE|dos");
}

// Records the client heights that the window takes.
class HeightRecorder : public QObject {
  public:
    std::vector<int> heights;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            heights.push_back(static_cast<QResizeEvent*>(event)->size().height());
        // Returning false lets the resize event go on to the window, so recording does not alter
        // the slide.
        return false;
    }
};

TEST_F(Selection, TheDropBoxSlidesOpenThenShutIn31Steps) {
    HeightRecorder recorder;
    main.installEventFilter(&recorder);
    QTest::mouseClick(main.dropdown, Qt::LeftButton);
    EXPECT_EQ(main.height(), Tmain::kOpenHeight);
    EXPECT_TRUE(main.progselect->hasFocus());
    ASSERT_EQ(recorder.heights.size(), 30u); // the first setting is the height it had
    EXPECT_EQ(recorder.heights.front(), Tmain::kShutHeight + 5);
    EXPECT_EQ(recorder.heights.back(), Tmain::kOpenHeight);

    // Cleared so that the 30 heights of the closing slide are counted on their own.
    recorder.heights.clear();
    main.dropbox();
    EXPECT_EQ(main.height(), Tmain::kShutHeight);
    ASSERT_EQ(recorder.heights.size(), 30u);
    EXPECT_EQ(recorder.heights.front(), Tmain::kOpenHeight - 5);
    main.removeEventFilter(&recorder);
}

TEST_F(Selection, AnyHeightButOpenCountsAsShut) {
    main.setFixedHeight(400);
    // Sliding open from 400 must still end exactly on kOpenHeight, because the next trigger shuts
    // the box only from that height.
    main.ddrop->trigger();
    EXPECT_EQ(main.height(), Tmain::kOpenHeight);
    main.hdrop->trigger();
    EXPECT_EQ(main.height(), Tmain::kShutHeight);
}

} // namespace
