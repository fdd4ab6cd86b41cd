#pragma once
// The items of one group window as a list model: their names, and each
// item's icon asked of the icon source only when something (the view painting
// the item) first wants it, so that a group of any size is shown at the cost
// of its names.

#include <QAbstractListModel>
#include <QIcon>
#include <functional>
#include <string>
#include <vector>

class GroupItemsModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using IconSource = std::function<QIcon(const std::string& item)>;
    explicit GroupItemsModel(IconSource iconFor, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::vector<std::string>& items() const { return items_; }
    // Shows these items, given in the suite's sorted order. A few rows in or
    // out are inserted and removed, the others staying as they are; a larger
    // change makes the list afresh. An item that stays keeps its icon.
    void SetItems(const std::vector<std::string>& items);
    // The item's icon is asked again when it is next wanted.
    void ForgetIcon(const std::string& item);
    // The row of an item; -1 when there is none.
    int RowOf(const std::string& item) const;

  private:
    IconSource iconFor_;
    std::vector<std::string> items_;
    mutable std::vector<QIcon> icons_; // by row; null until asked
};
