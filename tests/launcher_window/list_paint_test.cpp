// The name list after Add, Edit and Delete on a catalogue larger than one
// batch of the list's layout: every paint of the list from the change on
// shows its rows, none shows the list empty while it is being rebuilt.

#include "launcher/windows/name_list.h"
#include "tests/launcher_window/launcher_fixture.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>

namespace {

// Notes, for every paint of the list's rows area, whether the paint has a
// row laid out where it begins.
class PaintNotes : public QObject {
  public:
    explicit PaintNotes(NameList* list) : list_(list) {
        list->viewport()->installEventFilter(this);
    }
    int paints = 0;
    int empty = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (!list_->indexAt(QPoint(1, 1)).isValid())
                ++empty;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    NameList* list_;
};

class ListPaint : public LauncherFixture {
  protected:
    void SetUp() override {
        // More entries than the list lays out in its first batch.
        std::string catalogue;
        for (int i = 0; i < 25000; ++i)
            catalogue += "Game " + std::to_string(100000 + i) + "\r\nC:\\G\\G.EXE\r\nNONE\r\n \r\n";
        WriteFiles(catalogue.c_str());
        Start();
        main.dropbox();
        ClickTab(0);
        QTest::qWait(50);
    }
};

struct Change {
    const char* label;
    bool selects; // a row is clicked first
    std::function<QPushButton*(LauncherWindows&)> command;
    std::function<void(LauncherWindows&)> answer;
};

class ListPaints : public ListPaint, public ::testing::WithParamInterface<Change> {};

TEST_P(ListPaints, ShowTheRowsAfterTheChange) {
    const Change& change = GetParam();
    if (change.selects)
        ClickItem(main.doslist, 2);
    const int before = main.doslist->Count();
    PaintNotes notes(main.doslist);
    WhenModalShows([&](QWidget*) { change.answer(windows); });
    QTest::mouseClick(change.command(windows), Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_NE(main.doslist->Count(), 0);
    EXPECT_GT(notes.paints, 0);
    EXPECT_EQ(notes.empty, 0) << "of " << notes.paints << " paints; rows before " << before;
}

void Save(LauncherWindows& windows, const char* name) {
    windows.adddata.aname->setText(name);
    windows.adddata.arun->setText("C:\\ADDED\\ADDED.EXE");
    windows.adddata.asetup->setText("NONE");
    QTest::mouseClick(windows.adddata.save, Qt::LeftButton);
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, ListPaints,
    ::testing::Values(Change{"Add", false, [](LauncherWindows& w) { return w.main.Add; },
                             [](LauncherWindows& w) { Save(w, "Added Entry"); }},
                      Change{"Edit", true, [](LauncherWindows& w) { return w.main.edit; },
                             [](LauncherWindows& w) { Save(w, "Edited Entry"); }},
                      Change{"Delete", true, [](LauncherWindows& w) { return w.main.delete_; },
                             [](LauncherWindows& w) {
                                 QTest::mouseClick(w.yesno.yes, Qt::LeftButton);
                             }}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
