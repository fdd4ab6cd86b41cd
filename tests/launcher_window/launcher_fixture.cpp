/*
 * Drives the launcher's windows with mouse events sent to the widgets, and reads back what they
 * show. A test writes its files first, then calls Start(), and clicks only after that.
 * AnswerNextQuestion() has to come before the action that raises the question, since it only
 * registers a handler.
 */
#include "tests/launcher_window/launcher_fixture.h"

#include "launcher/windows/name_list.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// Each record has four lines: name, RUN, SETUP and a single space; "+" after the name marks a
// Windows entry. The order is unsorted, so a save that sorts is visible.
const char kCatalogue[] = "Chess II\r\nC:\\CHESS2\\CHESS2.EXE\r\nNONE\r\n \r\n"
                          "Write+\r\nC:\\WINDOWS\\WRITE.EXE\r\nnone\r\n \r\n"
                          "Chess\r\nC:\\CHESS\\CHESS.EXE\r\nC:\\CHESS\\SETUP.EXE\r\n \r\n"
                          "doom\r\nC:\\DOOM\\DOOM.EXE\r\nC:\\DOOM\\SETUP.EXE\r\n \r\n";
const char kSettings[] = ":run\r\nC:\\TESS\r\n:runc\r\nfalse\r\n";

// A null pointer leaves that file unwritten.
void LauncherFixture::WriteFiles(const char* catalogue, const char* settings) const {
    if (catalogue)
        TempRoot::writeFile(CatalogueFile(), catalogue);
    if (settings)
        TempRoot::writeFile(SettingsFile(), settings);
}

void LauncherFixture::Start() {
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
}

void LauncherFixture::ClickItem(NameList* list, int index) {
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // list.
    const QRect item = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
}

void LauncherFixture::DoubleClickItem(NameList* list, int index) {
    const QPoint at = list->visualRect(list->model()->index(index, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void LauncherFixture::ClickTab(int index) {
    QTabBar* tabs = main.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

void LauncherFixture::AnswerNextQuestion(bool yes) {
    // yes is captured by value because the handler runs after this function has returned.
    WhenModalShows([this, yes](QWidget* window) {
        ASSERT_EQ(window, &windows.yesno);
        askedQuestion = windows.yesno.question->text();
        QTest::mouseClick(yes ? windows.yesno.yes : windows.yesno.no, Qt::LeftButton);
    });
}

bool LauncherFixture::WaitUntilClosed() {
    const QDeadlineTimer deadline(5000);
    // qWait keeps events running, so the close can proceed; it gives up after five seconds.
    while (main.isVisible() && !deadline.hasExpired())
        QTest::qWait(10);
    return !main.isVisible();
}

std::string LauncherFixture::Details() const {
    // Empty fields keep their separators, as in "abc|kept||||".
    return (main.progselect->text() + "|" + main.StatusPanel0->text() + "|" + main.progs->text() +
            "|" + main.runselect->text() + "|" + main.setupselect->text() + "|" + main.last->text())
        .toStdString();
}
