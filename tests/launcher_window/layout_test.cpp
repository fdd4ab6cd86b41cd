// The main window's controls where the design puts them (on a page, relative
// to the page), with their captions, hints and menus.

#include "launcher/windows/name_list.h"
#include "tests/launcher_window/launcher_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

// One row of the layout table. The control and its parent are held as functions of the window, so
// the table names members and the loop looks them up in the fixture's window.
struct Place {
    const char* name;
    std::function<QWidget*(Tmain&)> control;
    std::function<QWidget*(Tmain&)> parent;
    // Relative to the parent widget, as QWidget::geometry() reports it: a control on a page counts
    // from the page's corner, not the window's.
    QRect geometry;
    // The expected caption; an empty one means the caption is not compared.
    QString text;
};

// QAbstractButton covers push buttons and check boxes alike. Any other widget that is not a label
// gives an empty string, so a row that expects a caption on one fails.
QString TextOf(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    return {};
}

using Layout = LauncherFixture;

// Start() is not called here, so the geometry is compared as it stands before the test shows the
// window.
TEST_F(Layout, EveryControlSitsWhereTheDesignPutsIt) {
    const auto window = [](Tmain& m) -> QWidget* { return &m; };
    const auto dosPage = [](Tmain& m) { return m.TabSheet1; };
    const auto winPage = [](Tmain& m) { return m.TabSheet2; };
    const auto helpPage = [](Tmain& m) { return m.TabSheet5; };
    // Rectangles are x, y, width, height. Rows that end in {} are controls without a caption to
    // compare, such as the lists and the read-only boxes.
    const Place places[] = {
        {"PageControl1", [](Tmain& m) { return m.PageControl1; }, window, {0, 0, 409, 268}, {}},
        {"doslist", [](Tmain& m) { return m.doslist; }, dosPage, {0, 8, 401, 225}, {}},
        {"winlist", [](Tmain& m) { return m.winlist; }, winPage, {0, 8, 401, 225}, {}},
        {"Image1", [](Tmain& m) { return m.Image1; }, helpPage, {16, 16, 369, 137}, {}},
        {"bar", [](Tmain& m) { return m.bar; }, helpPage, {48, 168, 225, 17}, {}},
        {"help", [](Tmain& m) { return m.help; }, helpPage, {16, 200, 81, 25}, "Help"},
        {"about", [](Tmain& m) { return m.about; }, helpPage, {104, 200, 81, 25}, "About"},
        {"dropdown", [](Tmain& m) { return m.dropdown; }, helpPage, {192, 200, 81, 25}, "Drop Box"},
        {"hpexit", [](Tmain& m) { return m.hpexit; }, helpPage, {304, 200, 81, 25}, "Exit"},
        {"progselect", [](Tmain& m) { return m.progselect; }, window, {0, 296, 409, 21}, {}},
        {"runselect", [](Tmain& m) { return m.runselect; }, window, {0, 336, 409, 21}, {}},
        {"setupselect", [](Tmain& m) { return m.setupselect; }, window, {0, 376, 409, 21}, {}},
        {"rprog", [](Tmain& m) { return m.rprog; }, window, {-1, 402, 57, 17}, "Run"},
        {"rsetup", [](Tmain& m) { return m.rsetup; }, window, {64, 402, 57, 17}, "Setup"},
        {"Add", [](Tmain& m) { return m.Add; }, window, {144, 402, 57, 17}, "Add"},
        {"edit", [](Tmain& m) { return m.edit; }, window, {208, 402, 57, 17}, "Edit"},
        {"delete", [](Tmain& m) { return m.delete_; }, window, {272, 402, 49, 17}, "Delete"},
        {"exit", [](Tmain& m) { return m.exit; }, window, {344, 402, 65, 17}, "Exit"},
        {"xStatusBar1", [](Tmain& m) { return m.xStatusBar1; }, window, {0, 423, 408, 19}, {}},
    };
    for (const Place& place : places) {
        // All rows share the same expectations, so the name in the trace tells which control
        // failed.
        SCOPED_TRACE(place.name);
        QWidget* control = place.control(main);
        // The same numbers under another parent would be another place on screen, so the parent is
        // checked along with the geometry.
        EXPECT_EQ(control->parentWidget(), place.parent(main));
        EXPECT_EQ(control->geometry(), place.geometry);
        if (!place.text.isEmpty()) {
            EXPECT_EQ(TextOf(control), place.text);
        }
    }
    // The label and the check box are compared by position only, so they stay out of the table,
    // which compares the whole rectangle.
    EXPECT_EQ(main.Label1->parentWidget(), main.TabSheet5);
    EXPECT_EQ(main.Label1->pos(), QPoint(16, 168));
    EXPECT_EQ(main.Label1->text(), "Data");
    EXPECT_EQ(main.runclose->parentWidget(), main.TabSheet5);
    EXPECT_EQ(main.runclose->pos(), QPoint(296, 168));
    EXPECT_EQ(main.runclose->text(), "Close on Run");
    EXPECT_EQ(main.bar->minimum(), 0);
    EXPECT_EQ(main.bar->maximum(), 100);
    EXPECT_EQ(main.StatusPanel0->width(), 300);
    EXPECT_EQ(main.StatusPanel1->width(), 50);
    EXPECT_EQ(main.StatusPanel1->text(), "Vantorel");
}

TEST_F(Layout, TheWindowIsFixedWithThreePagesAndItsHints) {
    EXPECT_EQ(main.windowTitle(), "The Tessaline 95");
    EXPECT_EQ(main.width(), 408);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(main.minimumSize(), main.maximumSize());
    // Stops the test on a wrong page count, since the tab captions below are read by index.
    ASSERT_EQ(main.PageControl1->count(), 3);
    EXPECT_EQ(main.PageControl1->tabText(0), "Dos Files");
    EXPECT_EQ(main.PageControl1->tabText(1), "Windows Files");
    EXPECT_EQ(main.PageControl1->tabText(2), "Help");
    EXPECT_EQ(main.doslist->toolTip(), "Right Click for menu, Double click to run.");
    EXPECT_EQ(main.winlist->toolTip(), "Right click for Menu, Double click to run.");
    EXPECT_EQ(main.progselect->toolTip(),
              "Type the first few letters of the item you are searching for here.");
    EXPECT_EQ(main.runclose->toolTip(), "Check if Tessaline should close on file run.");
    EXPECT_TRUE(main.runselect->isReadOnly());
    EXPECT_TRUE(main.setupselect->isReadOnly());
    // The Tab key skips the search box.
    EXPECT_FALSE(main.progselect->focusPolicy() & Qt::TabFocus);
}

// Flattens a menu into one string per top-level action. A submenu becomes its title with its own
// items in parentheses, built by recursion: File with three entries gives "File(Run Entry,Setup
// Entry,DOS Settings)". Order counts in the comparison.
QStringList Items(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->menu() ? action->text() + "(" + Items(action->menu()).join(",") + ")"
                                 : action->text());
    return texts;
}

TEST_F(Layout, ThePopupMenusHoldEveryItemAndOpenOnARightClick) {
    EXPECT_EQ(Items(main.dospopup), QStringList({"File(Run Entry,Setup Entry,DOS Settings)",
                                                 "Edit(Add Entry,Edit Entry,Delete Entry)",
                                                 "Help(Drop Box,Help,About)", "Exit"}));
    EXPECT_EQ(Items(main.pophelp), QStringList({"Drop Down Box", "Help", "About", "Exit"}));
    for (const QMenu* menu : {main.dospopup, main.pophelp})
        for (const QAction* action : menu->actions())
            EXPECT_TRUE(action->shortcut().isEmpty());

    // The files have to be in place before Start() runs the window's start-up.
    WriteFiles();
    Start();
    // The list's page is made current first, so the click goes to a list that is showing.
    main.PageControl1->setCurrentWidget(main.TabSheet1);
    QContextMenuEvent onList(QContextMenuEvent::Mouse, {20, 5},
                             main.doslist->viewport()->mapToGlobal(QPoint(20, 5)));
    // A list view takes its mouse and context events on the viewport, so the event goes there with
    // viewport coordinates. sendEvent returns only after the handler has finished, so the menu has
    // to open without blocking for the next check to be reached.
    QApplication::sendEvent(main.doslist->viewport(), &onList);
    EXPECT_TRUE(main.dospopup->isVisible());
    // Closed before the second menu is asked for, so the two popups are never open together.
    main.dospopup->hide();
    main.PageControl1->setCurrentWidget(main.TabSheet5);
    QContextMenuEvent onPicture(QContextMenuEvent::Mouse, {30, 30},
                                main.Image1->mapToGlobal(QPoint(30, 30)));
    // The picture takes the event itself; (30, 30) lies well inside its 369 by 137 area.
    QApplication::sendEvent(main.Image1, &onPicture);
    EXPECT_TRUE(main.pophelp->isVisible());
    main.pophelp->hide();
}

} // namespace
