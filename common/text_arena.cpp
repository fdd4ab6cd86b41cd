#include "common/text_arena.h"

#include <cstring>

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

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
    // A text larger than a quarter block gets a block of its own; the
    // current block's rest stays in use for the texts after it.
    if (size > kBlockBytes / 4) {
        blocks_.push_back(std::make_unique<char[]>(size));
        return blocks_.back().get();
    }
    if (size > left_) {
        blocks_.push_back(std::make_unique<char[]>(kBlockBytes));
        free_ = blocks_.back().get();
        left_ = kBlockBytes;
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
