// One group window on its own: an item's icon is asked for only when the
// item comes into view or is wanted, an item that stays through a change
// keeps its icon, and a double click starts an item only where the item is
// drawn in its cell.

#include "platform/progman/group_window.h"

#include <QListView>
#include <QMdiArea>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Item %05d", i);
        names.emplace_back(name);
    }
    return names;
}

class GroupWindowTest : public ::testing::Test {
  protected:
    GroupWindowTest() {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::darkCyan);
        icon = QIcon(pixmap);
        area.addSubWindow(window);
        area.resize(500, 360);
    }

    bool Asked(const std::string& item) const {
        return std::find(asked.begin(), asked.end(), "Big/" + item) != asked.end();
    }
    // Every row's icon, as something other than the view might want them.
    void WantEveryIcon() {
        QAbstractItemModel* model = window->view()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            EXPECT_FALSE(model->index(row, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    }
    std::vector<std::string> ShownNames() const {
        std::vector<std::string> shown;
        QAbstractItemModel* model = window->view()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown.push_back(model->index(row, 0).data().toString().toStdString());
        return shown;
    }

    QIcon icon;
    std::vector<std::string> asked; // "group/item", in the order asked
    QMdiArea area;
    GroupWindow* window =
        new GroupWindow("Big", [this](const std::string& group, const std::string& item) {
            asked.push_back(group + "/" + item);
            return icon;
        });
};

TEST_F(GroupWindowTest, AsksForTheIconsOfTheItemsInViewOnly) {
    const std::vector<std::string> items = Names(5000);
    window->SetItems(items);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Asked("Item 00000"); }, 20000));
    EXPECT_LT(asked.size(), 200u);
    EXPECT_FALSE(Asked("Item 04999"));

    window->view()->scrollToBottom();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Asked("Item 04999"); }, 20000));
    EXPECT_LT(asked.size(), 400u);
    // Each item once, however often it is painted.
    std::vector<std::string> once = asked;
    std::sort(once.begin(), once.end());
    EXPECT_EQ(std::unique(once.begin(), once.end()), once.end());
}

struct EditCase {
    const char* name;
    int removed; // of the first items; one item is added as well
};

class GroupWindowEditTest : public GroupWindowTest,
                            public ::testing::WithParamInterface<EditCase> {};

TEST_P(GroupWindowEditTest, ItemsThatStayKeepTheirIcons) {
    const std::vector<std::string> items = Names(200);
    window->SetItems(items);
    WantEveryIcon();
    ASSERT_EQ(asked.size(), items.size());

    std::vector<std::string> changed = {"Added"};
    changed.insert(changed.end(), items.begin() + GetParam().removed, items.end());
    window->SetItems(changed);
    EXPECT_EQ(ShownNames(), changed);
    EXPECT_EQ(window->items(), changed);
    asked.clear();
    WantEveryIcon();
    EXPECT_EQ(asked, std::vector<std::string>{"Big/Added"});

    // A forgotten icon is asked for again, and only that one.
    asked.clear();
    window->ForgetIcon("Item 00199");
    WantEveryIcon();
    EXPECT_EQ(asked, std::vector<std::string>{"Big/Item 00199"});
}

INSTANTIATE_TEST_SUITE_P(Changes, GroupWindowEditTest,
                         ::testing::Values(EditCase{"AFew", 3}, EditCase{"Many", 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupWindowTest, KeepsTheSelectionThroughChanges) {
    window->SetItems({"ace", "Go", "go", "zork"});
    window->SelectItem("go");
    EXPECT_EQ(window->SelectedItem(), "go");
    window->SetItems({"Go", "go", "zork"});
    EXPECT_EQ(window->SelectedItem(), "go");
    const std::vector<std::string> many = Names(100);
    std::vector<std::string> more = {"go"};
    more.insert(more.end(), many.begin(), many.end());
    window->SetItems(more);
    EXPECT_EQ(window->SelectedItem(), "go");
    window->SelectItem("not there");
    EXPECT_EQ(window->SelectedItem(), "go");
}

TEST_F(GroupWindowTest, ADoubleClickStartsAnItemOnlyWhereItIsDrawn) {
    window->SetItems({"Cee"});
    std::vector<std::string> started;
    QObject::connect(window, &GroupWindow::itemActivated,
                     [&](const std::string& item) { started.push_back(item); });
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QListView* view = window->view();
    const QRect cell = view->visualRect(view->model()->index(0, 0));
    const auto doubleClick = [view](const QPoint& point) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
    };
    // Below the one line of the name the cell is blank.
    doubleClick(QPoint(cell.center().x(), cell.bottom() - 3));
    EXPECT_TRUE(started.empty());
    doubleClick(QPoint(cell.center().x(), cell.top() + 16));
    EXPECT_EQ(started, std::vector<std::string>{"Cee"});
}

} // namespace
