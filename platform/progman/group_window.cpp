/*
 * The window hands its items to a GroupItemsModel, which an icon view shows in cells of one size;
 * the delegate works out which part of a cell is drawn, and painting and hit testing both use that
 * answer. Selection and activation are turned from rows back into item names here, as row n of the
 * model is entry n of items(). Moves, resizes and changes of window state all end in NotePlace,
 * which keeps the last normal rectangle and tells listeners.
 */
#include "platform/progman/group_window.h"

#include "platform/progman/group_items_model.h"
#include "platform/progman/item_icons.h"
#include "platform/ui/qt_text.h"

#include <QCloseEvent>
#include <QListView>
#include <QStyledItemDelegate>

namespace {

constexpr int kIconSize = 32;
constexpr QSize kGrid(84, 80); // room for three lines of a name

// Every item takes the same cell of the grid, so that the view lays out any
// number of items without measuring each name; its icon and name are drawn
// at the top of the cell in the room they need, as measured when drawn.
class CellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return kGrid; }

    // Where the item in this cell is drawn.
    QRect DrawnRect(const QStyleOptionViewItem& cell, const QModelIndex& index) const {
        // The base class is named because this class's own sizeHint gives the whole cell. In a
        // cell 84 wide, an item needing 50 starts 17 in; one needing 100 would start at -8 and is
        // cut back to the cell by the intersection.
        const QSize needed = QStyledItemDelegate::sizeHint(cell, index);
        const QRect& r = cell.rect;
        return QRect(r.x() + (r.width() - needed.width()) / 2, r.y(), needed.width(),
                     needed.height()) &
               r;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& cell,
               const QModelIndex& index) const override {
        QStyleOptionViewItem drawn = cell;
        drawn.rect = DrawnRect(cell, index);
        QStyledItemDelegate::paint(painter, drawn, index);
    }
};

// A click or double click lands on an item only where it is drawn; the rest
// of its cell is blank.
class ItemsView : public QListView {
  public:
    // The view does not take ownership of a delegate set on it, so the delegate is made its child
    // to be deleted with it.
    ItemsView() : cells_(new CellDelegate(this)) {
        setUniformItemSizes(true);
        setItemDelegate(cells_);
    }

    QModelIndex indexAt(const QPoint& point) const override {
        const QModelIndex index = QListView::indexAt(point);
        if (!index.isValid())
            return index;
        QStyleOptionViewItem cell;
        // The option carries the view's font and icon size, as it does when painting, so the
        // rectangle tested here is the one that was drawn.
        initViewItemOption(&cell);
        cell.rect = visualRect(index);
        return cells_->DrawnRect(cell, index).contains(point) ? index : QModelIndex();
    }

  private:
    CellDelegate* cells_;
};

} // namespace

// The icon callback reads group_ at each call, so after a Rename icons are asked under the new
// name. The view is made before the model because it becomes the model's parent.
GroupWindow::GroupWindow(std::string group, IconSource iconFor)
    : group_(std::move(group)), view_(new ItemsView),
      model_(new GroupItemsModel([this, iconFor = std::move(iconFor)](
                                     const std::string& item) { return iconFor(group_, item); },
                                 view_)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(progman::GroupIcon());
    setWindowTitle(win::ToQt(group_));
    view_->setObjectName("items");
    view_->setViewMode(QListView::IconMode);
    view_->setIconSize(QSize(kIconSize, kIconSize));
    view_->setGridSize(kGrid);
    view_->setWordWrap(true);
    view_->setTextElideMode(Qt::ElideRight);
    view_->setMovement(QListView::Snap);
    view_->setResizeMode(QListView::Adjust);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setModel(model_);
    setWidget(view_);
    resize(300, 180);
    // A double click or Enter.
    connect(view_, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.row() < model_->rowCount())
            emit itemActivated(items()[static_cast<std::size_t>(index.row())]);
    });
}

void GroupWindow::Rename(std::string group) {
    group_ = std::move(group);
    setWindowTitle(win::ToQt(group_));
}

void GroupWindow::SetItems(const std::vector<std::string>& items) {
    // Remembered by name, as rows shift: with a, b and c shown, c moves from row 2 to row 1 when b
    // goes. If the item itself has gone, SelectItem finds no row and does nothing.
    const std::string selected = SelectedItem();
    model_->SetItems(items);
    if (!selected.empty())
        SelectItem(selected);
}

const std::vector<std::string>& GroupWindow::items() const {
    return model_->items();
}

void GroupWindow::ForgetIcon(const std::string& item) {
    model_->ForgetIcon(item);
}

std::string GroupWindow::SelectedItem() const {
    const QModelIndex current = view_->currentIndex();
    // A view can have a current item that is not selected, so being current is not enough.
    if (!current.isValid() || !view_->selectionModel()->isSelected(current) ||
        current.row() >= model_->rowCount())
        return {};
    return items()[static_cast<std::size_t>(current.row())];
}

void GroupWindow::SelectItem(const std::string& item) {
    if (const int row = model_->RowOf(item); row >= 0)
        view_->setCurrentIndex(model_->index(row, 0));
}

void GroupWindow::ArrangeIcons() {
    view_->doItemsLayout();
}

void GroupWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    // The state change this causes reaches NotePlace through changeEvent, where the minimised
    // window leaves normalPlace_ alone.
    showMinimized();
}

void GroupWindow::NotePlace() {
    // The small rectangle of a minimised window and the full one of a maximised window must not
    // replace the place to restore to. The signal goes out in every state, and may come twice for
    // one action, as when dragging the left border both moves and resizes.
    if (!isMinimized() && !isMaximized())
        normalPlace_ = geometry();
    emit placeChanged();
}

void GroupWindow::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    NotePlace();
}

void GroupWindow::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    NotePlace();
}

void GroupWindow::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        NotePlace();
}
