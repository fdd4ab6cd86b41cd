#pragma once
// One group's window inside Program Manager: its items as large icons with
// their names beneath, in the order given. Minimised it becomes a group icon;
// its close box minimises it too, as groups are deleted, not closed.

#include <QIcon>
#include <QMdiSubWindow>
#include <functional>
#include <string>
#include <vector>

class GroupItemsModel;
class QListView;

class GroupWindow : public QMdiSubWindow {
    Q_OBJECT
  public:
    // An item's icon, asked of the source by the group's name and the item's
    // when the item is first shown, and kept until ForgetIcon.
    using IconSource = std::function<QIcon(const std::string& group, const std::string& item)>;
    GroupWindow(std::string group, IconSource iconFor);

    const std::string& group() const { return group_; }
    void Rename(std::string group);

    // Shows these items, keeping the selected one.
    void SetItems(const std::vector<std::string>& items);
    const std::vector<std::string>& items() const;
    // The item's icon is asked again when it is next shown.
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

    std::string group_;
    QListView* view_;
    GroupItemsModel* model_;
    QRect normalPlace_;
};
