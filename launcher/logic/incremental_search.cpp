#include "launcher/logic/incremental_search.h"

#include "common/text_order.h"

#include <algorithm>
#include <functional>

namespace launcher {

namespace {

// std::string_view compares like memcmp: byte by byte as unsigned values, a
// beginning before what it begins. Lines of equal bytes (the same record
// entered twice) are told apart by where their text is kept, so that every
// line has one place in the index.
bool ByteLess(std::string_view a, std::string_view b) {
    const int order = a.compare(b);
    return order != 0 ? order < 0 : std::less<const char*>()(a.data(), b.data());
}

std::string_view Lowest(const std::vector<std::string_view>& lines) {
    return *std::min_element(lines.begin(), lines.end(), TextLess);
}

} // namespace

SearchIndex::SearchIndex(const std::vector<std::string_view>& merged, std::size_t blockLines)
    : merged_(&merged), blockLines_(std::max<std::size_t>(blockLines, 1)) {
    std::vector<std::string_view> byteOrder(merged);
    std::sort(byteOrder.begin(), byteOrder.end(), ByteLess);
    blocks_.reserve((byteOrder.size() + blockLines_ - 1) / blockLines_);
    for (auto from = byteOrder.begin(); from != byteOrder.end();) {
        const auto to = from + static_cast<std::ptrdiff_t>(
                                   std::min<std::size_t>(blockLines_, byteOrder.end() - from));
        Block block{{from, to}, {}};
        block.lowest = Lowest(block.lines);
        blocks_.push_back(std::move(block));
        from = to;
    }
    lowestFrom_.resize(blocks_.size());
    if (!blocks_.empty())
        RenewLowestFrom(blocks_.size() - 1);
}

void SearchIndex::RenewLowestFrom(std::size_t block) {
    for (std::size_t i = block + 1; i-- > 0;) {
        const std::string_view own = blocks_[i].lowest;
        lowestFrom_[i] =
            i + 1 < blocks_.size() && TextLess(lowestFrom_[i + 1], own) ? lowestFrom_[i + 1] : own;
    }
}

std::size_t SearchIndex::BlockOf(std::string_view line) const {
    return static_cast<std::size_t>(std::partition_point(blocks_.begin(), blocks_.end(),
                                                         [&](const Block& block) {
                                                             return ByteLess(block.lines.back(),
                                                                             line);
                                                         }) -
                                    blocks_.begin());
}

void SearchIndex::Insert(std::string_view line) {
    if (blocks_.empty()) {
        blocks_.push_back({{line}, line});
        lowestFrom_.push_back(line);
        return;
    }
    // A line after every other goes to the end of the last block.
    const std::size_t at = std::min(BlockOf(line), blocks_.size() - 1);
    Block& block = blocks_[at];
    block.lines.insert(std::upper_bound(block.lines.begin(), block.lines.end(), line, ByteLess),
                       line);
    if (TextLess(line, block.lowest))
        block.lowest = line;
    if (block.lines.size() >= 2 * blockLines_)
        Split(at);
    else
        RenewLowestFrom(at);
}

void SearchIndex::Split(std::size_t block) {
    std::vector<std::string_view>& lines = blocks_[block].lines;
    const auto half = lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2);
    Block upper{{half, lines.end()}, {}};
    upper.lowest = Lowest(upper.lines);
    lines.erase(half, lines.end());
    blocks_[block].lowest = Lowest(lines);
    lowestFrom_.insert(lowestFrom_.begin() + static_cast<std::ptrdiff_t>(block) + 1, upper.lowest);
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(upper));
    RenewLowestFrom(block + 1);
}

bool SearchIndex::Erase(std::string_view line) {
    const std::size_t at = BlockOf(line);
    if (at == blocks_.size())
        return false;
    std::vector<std::string_view>& lines = blocks_[at].lines;
    const auto place = std::lower_bound(lines.begin(), lines.end(), line, ByteLess);
    if (place == lines.end() || place->data() != line.data() || *place != line)
        return false;
    lines.erase(place);
    if (lines.empty()) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(at));
        lowestFrom_.erase(lowestFrom_.begin() + static_cast<std::ptrdiff_t>(at));
        if (at > 0)
            RenewLowestFrom(at - 1);
        return true;
    }
    if (CompareText(line, blocks_[at].lowest) == 0)
        blocks_[at].lowest = Lowest(lines);
    RenewLowestFrom(at);
    return true;
}

std::optional<std::size_t> SearchIndex::FoundLine(std::string_view typed) const {
    if (blocks_.empty())
        return std::nullopt;
    const auto block = std::partition_point(blocks_.begin(), blocks_.end(),
                                            [&](const Block& b) { return b.lines.back() < typed; });
    if (block == blocks_.end())
        return 0;
    // The lowest of the lines not smaller than the text: those of this block
    // from the first such, and those of every later block.
    const std::vector<std::string_view>& lines = block->lines;
    const auto first = std::partition_point(lines.begin(), lines.end(),
                                            [&](std::string_view line) { return line < typed; });
    const std::size_t at = static_cast<std::size_t>(block - blocks_.begin());
    std::string_view lowest = lowestFrom_[at];
    if (first != lines.begin()) {
        lowest = *std::min_element(first, lines.end(), TextLess);
        if (at + 1 < blocks_.size() && TextLess(lowestFrom_[at + 1], lowest))
            lowest = lowestFrom_[at + 1];
    }
    // Among the lines equal to it but for case, the first not smaller than
    // the text; the lowest line itself is one.
    const std::vector<std::string_view>& merged = *merged_;
    auto line = std::lower_bound(merged.begin(), merged.end(), lowest, TextLess);
    while (line != merged.end() && *line < typed)
        ++line;
    return static_cast<std::size_t>(line - merged.begin());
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
