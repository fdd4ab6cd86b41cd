#include "launcher/windows/name_list.h"

#include "launcher/logic/display_text.h"
#include "platform/ui/qt_text.h"

#include <QMouseEvent>

namespace {

// Sets a flag for the length of a scope.
class ScopedFlag {
  public:
    explicit ScopedFlag(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = before_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

  private:
    bool& flag_;
    bool before_;
};

} // namespace

int NameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() ||
        static_cast<std::size_t>(index.row()) >= names_.size())
        return {};
    return win::ToQt(ShownText(names_[static_cast<std::size_t>(index.row())]));
}

void NameListModel::Reset() {
    beginResetModel();
    endResetModel();
}

NameList::NameList(const std::vector<std::string_view>& names, QWidget* parent)
    : QListView(parent), model_(new NameListModel(names, this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of text: the view need not measure each name.
    setUniformItemSizes(true);
    // The view places every row afresh after every change of the names, at
    // once: one pass over uniform rows. A layout in batches would paint the
    // list empty until its last batch is placed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void NameList::Reset() {
    const ScopedFlag quiet(quiet_);
    model_->Reset();
    // The rows are placed now, so that they are painted with the rest of
    // the window rather than after the work that waits for that paint.
    executeDelayedItemsLayout();
}

int NameList::Count() const {
    return model_->rowCount();
}

int NameList::ItemIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void NameList::SetItemIndex(int index) {
    const ScopedFlag quiet(quiet_);
    if (index < 0 || index >= Count()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex item = model_->index(index);
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    scrollTo(item);
}

QItemSelectionModel::SelectionFlags NameList::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    // Only an item is ever selected, and always alone: nothing toggles it
    // off, and a press or drag selects only with the left button.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    if (!event)
        return QItemSelectionModel::ClearAndSelect;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton
                   ? QItemSelectionModel::ClearAndSelect
                   : QItemSelectionModel::NoUpdate;
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent*>(event)->buttons() & Qt::LeftButton
                   ? QItemSelectionModel::ClearAndSelect
                   : QItemSelectionModel::NoUpdate;
    case QEvent::MouseButtonRelease:
        return QItemSelectionModel::NoUpdate;
    default:
        // Keys select the item the cursor moves to (Ctrl+Space included).
        return QItemSelectionModel::ClearAndSelect;
    }
}

void NameList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QListView::selectionChanged(selected, deselected);
    if (!quiet_)
        emit Click();
}

void NameList::mousePressEvent(QMouseEvent* event) {
    // Another button neither selects nor moves the cursor; the context menu
    // comes by its own event.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    {
        const ScopedFlag quiet(quiet_);
        QListView::mousePressEvent(event);
    }
    if (indexAt(event->position().toPoint()).isValid())
        emit Click();
}

void NameList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        emit DblClick();
}
