// The search box: every key release finds the first entry at or after the
// typed text, makes its page current and selects it, through real key
// events.

#include "launcher/windows/name_list.h"
#include "tests/launcher_window/launcher_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

const char kGreek[] = "Alpha\r\nA.EXE\r\nA-SET\r\n \r\n"
                      "Beta\r\nB.EXE\r\nB-SET\r\n \r\n"
                      "Gamma+\r\nG.EXE\r\nG-SET\r\n \r\n";

class Search : public LauncherFixture {
  protected:
    void Open(const char* catalogue) {
        WriteFiles(catalogue);
        Start();
        main.dropbox();
        ASSERT_TRUE(main.progselect->hasFocus());
    }
    void Type(const QString& text) { QTest::keyClicks(main.progselect, text); }
    // The page shown, the selected items of both lists and the details.
    std::string Found() const {
        const QWidget* page = main.PageControl1->currentWidget();
        const std::string pageName = page == main.TabSheet1   ? "dos page"
                                     : page == main.TabSheet2 ? "win page"
                                                              : "help page";
        return pageName + " " + std::to_string(main.doslist->ItemIndex()) + "/" +
               std::to_string(main.winlist->ItemIndex()) + " " + Details();
    }
};

struct SearchCase {
    const char* name;
    const char* catalogue;
    QString typed;
    std::string found;
};

class TypedText : public Search, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(TypedText, FindsTheFirstEntryAtOrAfterIt) {
    Open(GetParam().catalogue);
    main.StatusPanel0->setText("kept");
    Type(GetParam().typed);
    EXPECT_EQ(Found(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, TypedText,
    ::testing::Values(
        // A lower-case first letter works as a capital; the box keeps it.
        SearchCase{"LowerCaseBFindsBeta", kGreek, "b", "dos page 1/-1 b|kept|Beta|B.EXE|B-SET|dos"},
        SearchCase{"GFindsTheWindowsEntryGamma", kGreek, "g",
                   "win page -1/0 g|kept|Gamma|G.EXE|G-SET|win"},
        SearchCase{"ZAfterEveryEntryChoosesTheFirst", kGreek, "z",
                   "dos page 0/-1 z|kept|Alpha|A.EXE|A-SET|dos"},
        // "Go" is smaller than "ga" in character codes, so gamma qualifies
        // before Golf, though the list puts gamma first without regard to
        // case.
        SearchCase{"CaseCountsInTheComparison",
                   "gamma+\r\nG.EXE\r\nNONE\r\n \r\nGolf\r\nGOLF.EXE\r\nNONE\r\n \r\n", "go",
                   "win page -1/0 go|kept|gamma|G.EXE|NONE|win"},
        // The text runs on into the separator and the RUN file: "Beta^B"
        // is smaller than "Beta^C", so Beta does not qualify (the shorter
        // texts typed on the way selected it in the DOS list, and that stays).
        SearchCase{"ALongerTextComparesTheRunFile", kGreek, "Beta^C",
                   "win page 1/0 Beta^C|kept|Gamma|G.EXE|G-SET|win"},
        SearchCase{"AShorterNameSelectsItsOwnItem",
                   "Chessmaster\r\nCM.EXE\r\nNONE\r\n \r\nChess\r\nC.EXE\r\nNONE\r\n \r\n", "chess",
                   "dos page 0/-1 chess|kept|Chess|C.EXE|NONE|dos"},
        SearchCase{"AnEmptyCatalogueSelectsNothing", "", "abc", "help page -1/-1 abc|kept||||"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Search, BackspaceToEmptyClearsTheDetailsAndBothSelections) {
    Open(kGreek);
    Type("b");
    ClickTab(1);
    ClickItem(main.winlist, 0);
    main.progselect->setFocus();
    main.progselect->selectAll();
    QTest::keyClick(main.progselect, Qt::Key_Backspace);
    EXPECT_EQ(Found(), "win page -1/-1 |||||win");
}

TEST_F(Search, AWindowsEntryFoundFromTheDosPageSwitchesAndStays) {
    Open("Alpha\r\nA.EXE\r\nNONE\r\n \r\n"
         "Gamma+\r\nG.EXE\r\nNONE\r\n \r\nGolf+\r\nGO.EXE\r\nNONE\r\n \r\n");
    ClickTab(0);
    main.progselect->setFocus();
    Type("g");
    EXPECT_EQ(main.PageControl1->currentWidget(), main.TabSheet2);
    EXPECT_EQ(main.winlist->ItemIndex(), 0);
    Type("o");
    EXPECT_EQ(Found(), "win page -1/1 go||Golf|GO.EXE|NONE|win");
}

TEST_F(Search, TheFoundEntryIsTheOneThatRunAndEditUse) {
    Open(kGreek);
    Type("be");
    // The page switch ran no page-change handler and the selection no click.
    EXPECT_EQ(main.StatusPanel0->text(), "");
    EXPECT_EQ(main.doslist->ItemIndex(), 1);
    EXPECT_EQ(main.last->text(), "dos");
    EXPECT_EQ(main.runselect->text(), "B.EXE");
}

TEST_F(Search, FindsAnEntryAddedSinceTheLastKeyRelease) {
    Open(kGreek);
    Type("d");
    EXPECT_EQ(main.progs->text(), "Gamma");
    main.session.catalogue.addrecord("Delta^D.EXE^NONE");
    main.RebuildLists();
    main.progselect->clear();
    Type("d");
    // Gamma was shown whole before the rebuild, so it stays selected in its
    // list.
    EXPECT_EQ(Found(), "dos page 2/0 d||Delta|D.EXE|NONE|dos");
}

} // namespace
