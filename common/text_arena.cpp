#include "common/text_arena.h"

#include "common/fresh_pages.h"

#include <algorithm>
#include <cstring>

namespace {

// Blocks grow with the arena, so that a few texts keep little memory and
// many texts take few blocks.
constexpr std::size_t kFirstBlockBytes = std::size_t{64} << 10;
constexpr std::size_t kLargestBlockBytes = std::size_t{4} << 20;

} // namespace

std::string_view TextArena::Join(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    char* const start = Room(size);
    char* end = start;
    for (const std::string_view piece : pieces) {
        if (!piece.empty())
            std::memcpy(end, piece.data(), piece.size());
        end += piece.size();
    }
    return {start, size};
}

char* TextArena::Room(std::size_t size) {
    // A text larger than a quarter of the largest block gets a block of its
    // own; the current block's rest stays in use for the texts after it.
    if (size > kLargestBlockBytes / 4) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        return blocks_.back().get();
    }
    if (size > left_) {
        std::size_t bytes = blocks_.empty() ? kFirstBlockBytes : nextBlockBytes_;
        while (bytes < size)
            bytes *= 2;
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
        free_ = blocks_.back().get();
        left_ = bytes;
        FillFreshPages(free_, bytes);
        nextBlockBytes_ = std::min(bytes * 2, kLargestBlockBytes);
    }
    char* const start = free_;
    free_ += size;
    left_ -= size;
    return start;
}

void TextArena::Clear() {
    blocks_.clear();
    free_ = nullptr;
    left_ = 0;
}
