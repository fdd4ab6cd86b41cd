#include "platform/progman/group_items_model.h"

#include "common/text_order.h"
#include "platform/ui/qt_text.h"

#include <algorithm>

namespace {

// A change of more items than this is shown by making the list afresh.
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

GroupItemsModel::GroupItemsModel(IconSource iconFor, QObject* parent)
    : QAbstractListModel(parent), iconFor_(std::move(iconFor)) {}

int GroupItemsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant GroupItemsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return win::ToQt(items_[row]);
    if (role == Qt::DecorationRole) {
        if (icons_[row].isNull())
            icons_[row] = iconFor_(items_[row]);
        return icons_[row];
    }
    return {};
}

void GroupItemsModel::SetItems(const std::vector<std::string>& items) {
    std::size_t edits = 0;
    Merge(
        items_, items, [](std::size_t, std::size_t) {}, [&](std::size_t) { ++edits; },
        [&](std::size_t) { ++edits; });
    if (edits > kMostEdits) {
        std::vector<QIcon> icons(items.size());
        Merge(
            items_, items, [&](std::size_t i, std::size_t j) { icons[j] = icons_[i]; },
            [](std::size_t) {}, [](std::size_t) {});
        beginResetModel();
        items_ = items;
        icons_ = std::move(icons);
        endResetModel();
        return;
    }
    // Row by row, so that the view keeps its selection and its places.
    int row = 0;
    const std::vector<std::string> from = items_;
    Merge(
        from, items, [&](std::size_t, std::size_t) { ++row; },
        [&](std::size_t j) {
            beginInsertRows({}, row, row);
            items_.insert(items_.begin() + row, items[j]);
            icons_.insert(icons_.begin() + row, QIcon());
            endInsertRows();
            ++row;
        },
        [&](std::size_t) {
            beginRemoveRows({}, row, row);
            items_.erase(items_.begin() + row);
            icons_.erase(icons_.begin() + row);
            endRemoveRows();
        });
}

void GroupItemsModel::ForgetIcon(const std::string& item) {
    const int row = RowOf(item);
    if (row < 0)
        return;
    icons_[static_cast<std::size_t>(row)] = QIcon();
    emit dataChanged(index(row), index(row), {Qt::DecorationRole});
}

int GroupItemsModel::RowOf(const std::string& item) const {
    // Names equal but for case sit side by side in the sorted order.
    const auto [first, last] = std::equal_range(items_.begin(), items_.end(), item, TextLess);
    const auto found = std::find(first, last, item);
    return found == last ? -1 : static_cast<int>(found - items_.begin());
}
