/*
 * Finds the place of an added line by binary search, which needs the list already in TextLess
 * order.
 */
#include "common/sorted_line_list.h"

#include "common/text_order.h"

#include <algorithm>

std::size_t SortedLineList::add(std::string line) {
    const auto& lines = list_.lines();
    // Adding "B" to "a", "b", "c" gives index 2.
    const auto place =
        std::upper_bound(lines.begin(), lines.end(), line,
                         [](const std::string& a, const std::string& b) { return TextLess(a, b); });
    const auto index = static_cast<std::size_t>(place - lines.begin());
    list_.insert(index, std::move(line));
    return index;
}
