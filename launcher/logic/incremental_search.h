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
// order, and for the lines from any place in that order to the end it finds
// the first of them in the merged list: one binary search answers a typed
// text.
//
// The index keeps the lines themselves, not their merged positions, so that
// adding or deleting a line moves no position it holds and an edit costs a
// binary search and the lines moved in one block. This holds because the
// first qualifying line of the merged list is found from the lowest
// qualifying line in the case-insensitive order alone: every line before it
// in the merged list is lower, or equal to it but for case. So the found
// line is the first qualifying one among the lines equal to that lowest one,
// which stand together in the merged list, where a binary search finds them.
// The byte order is cut into blocks, each knowing its lowest line, and for
// every block the lowest line from it to the end.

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
    static constexpr std::size_t kBlockLines = 512;

    SearchIndex() = default;
    // Indexes a merged record list. The index refers to the list's lines:
    // each line added to the list or deleted from it is to be passed on
    // (Insert, Erase) before the next search. A block is split when an
    // insert makes it twice `blockLines` long: the longer the blocks, the
    // more lines an edit moves; the shorter, the more blocks it walks.
    explicit SearchIndex(const std::vector<std::string_view>& merged,
                         std::size_t blockLines = kBlockLines);

    // The line (a view of the merged list's own text) has been put into the
    // merged list at its place.
    void Insert(std::string_view line);
    // The line (the very view the merged list held) has been taken out of
    // the merged list. False, with nothing changed, when the index does not
    // hold it.
    bool Erase(std::string_view line);

    // The position in the merged list that the typed text finds (the text
    // after its first letter has been made upper case). An empty list finds
    // nothing; an empty text finds the first line.
    std::optional<std::size_t> FoundLine(std::string_view typed) const;

  private:
    struct Block {
        std::vector<std::string_view> lines; // in byte order, never empty
        std::string_view lowest;             // in the case-insensitive order
    };
    // The block that holds the line's place in byte order.
    std::size_t BlockOf(std::string_view line) const;
    // The lowest lines from each block to the end, again from `block` back
    // to the first.
    void RenewLowestFrom(std::size_t block);
    void Split(std::size_t block);

    const std::vector<std::string_view>* merged_ = nullptr;
    std::size_t blockLines_ = kBlockLines;
    std::vector<Block> blocks_;
    std::vector<std::string_view> lowestFrom_; // lowest line of blocks_[i..]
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
