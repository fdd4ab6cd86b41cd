#pragma once
// One group's window inside Program Manager: its items as large icons with
// their names beneath, in the order given. Minimised it becomes a group icon;
// its close box minimises it too, as groups are deleted, not closed.

#include <QMdiSubWindow>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class QListView;
class QStandardItem;
class QStandardItemModel;

class GroupWindow : public QMdiSubWindow {
    Q_OBJECT
  public:
    explicit GroupWindow(std::string group);

    const std::string& group() const { return group_; }
    void Rename(std::string group);

    // Shows these items, keeping the selected one. An item's icon is asked of
    // iconFor once and kept until ForgetIcon.
    void SetItems(const std::vector<std::string>& items,
                  const std::function<QIcon(const std::string&)>& iconFor);
    const std::vector<std::string>& items() const { return items_; }
    void ForgetIcon(const std::string& item);

    // The selected item; empty when none is.
    std::string SelectedItem() const;
    void SelectItem(const std::string& item);
    // Lays the icons out afresh in rows.
    void ArrangeIcons();

    QListView* view() const { return view_; }
    // Where the window is when neither minimised nor maximised.
    QRect normalPlace() const { return normalPlace_; }

  signals:
    // An item was started with a double click or Enter.
    void itemActivated(const std::string& item);
    // The window moved, changed size or was minimised, maximised or restored.
    void placeChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void NotePlace();
    // An item's icon, asked of iconFor unless known.
    const QIcon& IconOf(const std::string& item,
                        const std::function<QIcon(const std::string&)>& iconFor);
    // A new row for an item.
    QStandardItem* MakeRow(const std::string& item,
                           const std::function<QIcon(const std::string&)>& iconFor);

    std::string group_;
    std::vector<std::string> items_;
    std::unordered_map<std::string, QIcon> icons_;
    QListView* view_;
    QStandardItemModel* model_;
    QRect normalPlace_;
};
