#include "launcher/logic/incremental_search.h"

#include "common/text_order.h"

#include <algorithm>
#include <numeric>

namespace launcher {

// std::string_view compares like memcmp: byte by byte as unsigned values, a
// beginning before what it begins.

SearchIndex::SearchIndex(const std::vector<std::string_view>& merged) : merged_(&merged) {
    byteOrder_.resize(merged.size());
    std::iota(byteOrder_.begin(), byteOrder_.end(), std::uint32_t{0});
    std::stable_sort(byteOrder_.begin(), byteOrder_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::string_view(merged[a]) < std::string_view(merged[b]);
    });
    lowestFromHere_.resize(byteOrder_.size());
    std::uint32_t lowest = UINT32_MAX;
    for (std::size_t i = byteOrder_.size(); i-- > 0;) {
        lowest = std::min(lowest, byteOrder_[i]);
        lowestFromHere_[i] = lowest;
    }
}

std::optional<std::size_t> SearchIndex::FoundLine(std::string_view typed) const {
    if (byteOrder_.empty())
        return std::nullopt;
    const auto first =
        std::partition_point(byteOrder_.begin(), byteOrder_.end(), [&](std::uint32_t position) {
            return std::string_view((*merged_)[position]) < typed;
        });
    if (first == byteOrder_.end())
        return 0;
    return lowestFromHere_[static_cast<std::size_t>(first - byteOrder_.begin())];
}

std::optional<std::size_t> FirstItemBeginningWith(const std::vector<std::string_view>& names,
                                                  std::string_view name) {
    // Cut to the name's length, the items keep their order, so those that
    // begin with the name in any letter case stand together from the first
    // whose beginning is not smaller than the name.
    const auto beginning = [&](std::string_view item) {
        return std::string_view(item).substr(0, name.size());
    };
    auto item = std::partition_point(names.begin(), names.end(), [&](std::string_view candidate) {
        return TextLess(beginning(candidate), name);
    });
    for (; item != names.end() && CompareText(beginning(*item), name) == 0; ++item)
        if (beginning(*item) == name)
            return static_cast<std::size_t>(item - names.begin());
    return std::nullopt;
}

FoundEntry EntryOfLine(std::string_view recordLine, const std::vector<std::string_view>& dosNames,
                       const std::vector<std::string_view>& winNames) {
    FoundEntry found{.kind = EntryKind::Dos, .record = splitrecord(recordLine), .item = {}};
    if (IsWindowsName(found.record.name)) {
        found.kind = EntryKind::Win;
        found.record.name = droplast(found.record.name, 1);
    }
    found.item = FirstItemBeginningWith(found.kind == EntryKind::Win ? winNames : dosNames,
                                        found.record.name);
    return found;
}

} // namespace launcher
