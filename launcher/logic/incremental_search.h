#pragma once
// The search box's lookup. A typed text finds the first line of the merged
// record list (all record lines, in the suite's case-insensitive order) whose
// first n characters, compared byte by byte and case-sensitively, are not
// smaller than the text (n being the text's length); when no line qualifies,
// the first line is found. The found entry's name then selects the first item
// of its name list that begins with exactly that name.
//
// Because the merged list is ordered without regard to case while the
// comparison heeds it, the qualifying lines are scattered through the list.
// They are, however, exactly the lines that are not smaller than the text in
// plain byte order (a line's first n characters are smaller than the text
// only when the whole line is). The index therefore keeps the lines in byte
// order with, for each place in that order, the lowest merged position from
// there to the end: one binary search answers a typed text.

#include "launcher/logic/record_line.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

class SearchIndex {
  public:
    SearchIndex() = default;
    // Indexes a merged record list. The index refers to the list's lines: it
    // must be rebuilt whenever the list changes.
    explicit SearchIndex(const std::vector<std::string_view>& merged);

    // The position in the merged list that the typed text finds (the text
    // after its first letter has been made upper case). An empty list finds
    // nothing; an empty text finds the first line.
    std::optional<std::size_t> FoundLine(std::string_view typed) const;

  private:
    const std::vector<std::string_view>* merged_ = nullptr;
    std::vector<std::uint32_t> byteOrder_;      // merged positions, lines in byte order
    std::vector<std::uint32_t> lowestFromHere_; // lowest position of byteOrder_[i..]
};

// The first item of a name list (sorted in the suite's case-insensitive
// order) whose first characters are exactly the name, case included; nullopt
// when there is none.
std::optional<std::size_t> FirstItemBeginningWith(const std::vector<std::string_view>& names,
                                                  std::string_view name);

// The entry that a found record line stands for: its kind (by the marker),
// its texts (the name without the marker), and the item of its kind's name
// list that the search selects, if any.
struct FoundEntry {
    EntryKind kind;
    Record record;
    std::optional<std::size_t> item;
};
FoundEntry EntryOfLine(std::string_view recordLine, const std::vector<std::string_view>& dosNames,
                       const std::vector<std::string_view>& winNames);

} // namespace launcher
