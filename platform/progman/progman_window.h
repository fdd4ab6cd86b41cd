#pragma once
// The Program Manager window: the groups and their items as a tree. An item
// started with a double click or Enter runs its shortcut's target with the
// shortcut's arguments in the shortcut's working directory.

#include "platform/progman/program_groups.h"

#include <QWidget>
#include <filesystem>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class ProgmanWindow : public QWidget {
    Q_OBJECT
  public:
    // programsFolder: the host folder of C:\WINDOWS\Start Menu\Programs.
    explicit ProgmanWindow(std::filesystem::path programsFolder);

    // Shows the groups as they are on disk now; the tree is rebuilt only
    // when they have changed, keeping the selected item.
    void Refresh();
    QTreeWidget* tree() const { return tree_; }

  private:
    void StartItem(QTreeWidgetItem* item);

    std::filesystem::path programsFolder_;
    QTreeWidget* tree_;
    std::vector<progman::GroupListing> shown_;
};
