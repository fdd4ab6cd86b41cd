#include "platform/progman/group_window.h"

#include "platform/progman/item_icons.h"
#include "platform/ui/qt_text.h"

#include <QCloseEvent>
#include <QListView>
#include <QStandardItemModel>

namespace {

constexpr int kIconSize = 32;
constexpr QSize kGrid(84, 80); // room for three lines of a name

} // namespace

GroupWindow::GroupWindow(std::string group)
    : group_(std::move(group)), view_(new QListView), model_(new QStandardItemModel(view_)) {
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
    view_->setLayoutMode(QListView::Batched);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setModel(model_);
    setWidget(view_);
    resize(300, 180);
    // A double click or Enter.
    connect(view_, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.row() < static_cast<int>(items_.size()))
            emit itemActivated(items_[index.row()]);
    });
}

void GroupWindow::Rename(std::string group) {
    group_ = std::move(group);
    setWindowTitle(win::ToQt(group_));
}

void GroupWindow::SetItems(const std::vector<std::string>& items,
                           const std::function<QIcon(const std::string&)>& iconFor) {
    const std::string selected = SelectedItem();
    std::unordered_map<std::string, QIcon> icons;
    model_->clear();
    QList<QStandardItem*> rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items) {
        auto known = icons_.find(item);
        const QIcon icon = known != icons_.end() ? known->second : iconFor(item);
        icons.emplace(item, icon);
        auto* row = new QStandardItem(icon, win::ToQt(item));
        row->setToolTip(win::ToQt(item));
        rows.append(row);
    }
    // All rows at once: the view lays them out once.
    model_->invisibleRootItem()->appendRows(rows);
    icons_ = std::move(icons);
    items_ = items;
    if (!selected.empty())
        SelectItem(selected);
}

void GroupWindow::ForgetIcon(const std::string& item) {
    icons_.erase(item);
}

std::string GroupWindow::SelectedItem() const {
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid() || !view_->selectionModel()->isSelected(current) ||
        current.row() >= static_cast<int>(items_.size()))
        return {};
    return items_[current.row()];
}

void GroupWindow::SelectItem(const std::string& item) {
    for (std::size_t row = 0; row < items_.size(); ++row)
        if (items_[row] == item) {
            view_->setCurrentIndex(model_->index(static_cast<int>(row), 0));
            return;
        }
}

void GroupWindow::ArrangeIcons() {
    view_->doItemsLayout();
}

void GroupWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    showMinimized();
}

void GroupWindow::NotePlace() {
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
