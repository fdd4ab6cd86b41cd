#include "platform/progman/progman_window.h"

#include "platform/progman/start_item.h"
#include "platform/ui/handlers.h"
#include "platform/ui/qt_text.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

ProgmanWindow::ProgmanWindow(std::filesystem::path programsFolder)
    : programsFolder_(std::move(programsFolder)), tree_(new QTreeWidget(this)) {
    setWindowTitle("Program Manager");
    resize(420, 320);
    tree_->setHeaderHidden(true);
    tree_->setObjectName("groups");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    // Activation is a double click or Enter.
    win::ConnectHandler(tree_, &QTreeWidget::itemActivated, this,
                        [this](QTreeWidgetItem* item) { StartItem(item); });
    Refresh();
}

void ProgmanWindow::Refresh() {
    std::vector<progman::GroupListing> groups = progman::ListGroups(programsFolder_);
    if (groups == shown_)
        return;

    QString selectedGroup, selectedItem;
    if (QTreeWidgetItem* current = tree_->currentItem(); current && current->parent()) {
        selectedGroup = current->parent()->text(0);
        selectedItem = current->text(0);
    }
    tree_->clear();
    for (const progman::GroupListing& group : groups) {
        auto* groupItem = new QTreeWidgetItem(tree_, {win::ToQt(group.name)});
        for (const std::string& name : group.items) {
            auto* item = new QTreeWidgetItem(groupItem, {win::ToQt(name)});
            if (groupItem->text(0) == selectedGroup && item->text(0) == selectedItem)
                tree_->setCurrentItem(item);
        }
        groupItem->setExpanded(true);
    }
    shown_ = std::move(groups);
}

void ProgmanWindow::StartItem(QTreeWidgetItem* item) {
    if (!item || !item->parent())
        return; // a group: the tree opens or closes it
    progman::StartItem(win::FromQt(item->parent()->text(0)), win::FromQt(item->text(0)));
}
