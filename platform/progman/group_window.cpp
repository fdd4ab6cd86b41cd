#include "platform/progman/group_window.h"

#include "common/text_order.h"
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

namespace {

// A change of more items than this is shown by building the list afresh.
constexpr std::size_t kMostEdits = 64;

// Walks two lists in the suite's sorted order side by side: keep(i, j) for an
// item in both, insert(j) for one only in `to`, remove(i) for one only in
// `from`, in the order that turns `from` into `to`.
template <typename Keep, typename Insert, typename Remove>
void Merge(const std::vector<std::string>& from, const std::vector<std::string>& to, Keep keep,
           Insert insert, Remove remove) {
    std::size_t i = 0, j = 0;
    while (i < from.size() || j < to.size()) {
        if (i < from.size() && j < to.size() && from[i] == to[j])
            keep(i++, j++);
        else if (j < to.size() && (i == from.size() || TextLess(to[j], from[i])))
            insert(j++);
        else
            remove(i++);
    }
}

} // namespace

const QIcon& GroupWindow::IconOf(const std::string& item,
                                 const std::function<QIcon(const std::string&)>& iconFor) {
    auto known = icons_.find(item);
    if (known == icons_.end())
        known = icons_.emplace(item, iconFor(item)).first;
    return known->second;
}

QStandardItem* GroupWindow::MakeRow(const std::string& item,
                                    const std::function<QIcon(const std::string&)>& iconFor) {
    auto* row = new QStandardItem(IconOf(item, iconFor), win::ToQt(item));
    row->setToolTip(win::ToQt(item));
    return row;
}

void GroupWindow::SetItems(const std::vector<std::string>& items,
                           const std::function<QIcon(const std::string&)>& iconFor) {
    const std::string selected = SelectedItem();
    std::size_t edits = 0;
    Merge(
        items_, items, [](std::size_t, std::size_t) {}, [&](std::size_t) { ++edits; },
        [&](std::size_t) { ++edits; });
    if (edits <= kMostEdits) {
        // A few rows in or out: the others stay as they are, and an icon
        // forgotten since is drawn afresh.
        int row = 0;
        Merge(
            items_, items,
            [&](std::size_t, std::size_t j) {
                if (!icons_.count(items[j]))
                    model_->item(row)->setIcon(IconOf(items[j], iconFor));
                ++row;
            },
            [&](std::size_t j) { model_->insertRow(row++, MakeRow(items[j], iconFor)); },
            [&](std::size_t i) {
                icons_.erase(items_[i]);
                model_->removeRow(row);
            });
    } else {
        std::unordered_map<std::string, QIcon> kept;
        QList<QStandardItem*> rows;
        rows.reserve(static_cast<qsizetype>(items.size()));
        for (const std::string& item : items) {
            rows.append(MakeRow(item, iconFor));
            kept.emplace(item, icons_.at(item));
        }
        model_->clear();
        // All rows at once: the view lays them out once.
        model_->invisibleRootItem()->appendRows(rows);
        icons_ = std::move(kept);
    }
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
