#pragma once
// A sorted list box over one of the catalogue's name lists. It shows the
// names where they are kept instead of copying them into widget items, so a
// catalogue of any size scrolls as smoothly as a small one.
//
// Like a list box it has at most one selected item, and only the user's left
// button and keyboard move it: a right or middle click, a click on the blank
// area below the items and Ctrl+Space leave it where it is. Every change of
// the selection by the user (a press, a drag over the items, a key) reports a
// click, as does a left press on the item already selected; the program can
// set or clear the selection without a click being reported.

#include <QAbstractListModel>
#include <QListView>
#include <string>
#include <vector>

class NameListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit NameListModel(const std::vector<std::string_view>& names, QObject* parent)
        : QAbstractListModel(parent), names_(names) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The names have been replaced: show them afresh.
    void Reset();

  private:
    const std::vector<std::string_view>& names_;
};

class NameList : public QListView {
    Q_OBJECT
  public:
    NameList(const std::vector<std::string_view>& names, QWidget* parent);

    // Shows the names afresh, with no item selected.
    void Reset();
    int Count() const;
    // The selected item's position, or -1 when none is selected.
    int ItemIndex() const;
    // Selects the item at that position (-1: none) and shows it; reports no
    // click.
    void SetItemIndex(int index);

  signals:
    void Click();
    void DblClick();

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    NameListModel* model_;
    // Set while the program changes the selection or a press is handled,
    // which reports its own click.
    bool quiet_ = false;
};
