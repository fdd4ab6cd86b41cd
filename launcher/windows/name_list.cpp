#include "launcher/windows/name_list.h"

#include "platform/ui/qt_text.h"

#include <QKeyEvent>
#include <QMouseEvent>

int NameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() ||
        static_cast<std::size_t>(index.row()) >= names_.size())
        return {};
    return win::ToQt(names_[static_cast<std::size_t>(index.row())]);
}

void NameListModel::Reset() {
    beginResetModel();
    endResetModel();
}

NameList::NameList(const std::vector<std::string>& names, QWidget* parent)
    : QListView(parent), model_(new NameListModel(names, this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of text: the view need not measure each name.
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void NameList::Reset() {
    model_->Reset();
}

int NameList::Count() const {
    return model_->rowCount();
}

int NameList::ItemIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void NameList::SetItemIndex(int index) {
    if (index < 0 || index >= Count()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex item = model_->index(index);
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    scrollTo(item);
}

void NameList::mousePressEvent(QMouseEvent* event) {
    QListView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit Click();
}

void NameList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit DblClick();
}

void NameList::keyPressEvent(QKeyEvent* event) {
    const int before = ItemIndex();
    QListView::keyPressEvent(event);
    // A list box selects the item its cursor moves to.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() != before) {
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
        emit Click();
    }
}
