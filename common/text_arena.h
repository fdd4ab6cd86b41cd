#pragma once
// Texts kept one after another in large blocks. Each text added is given
// back as a view that stays valid, unmoved, until the arena is cleared or
// destroyed: a million short texts cost their bytes and a few allocations
// instead of one allocation each. Nothing is freed text by text.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

class TextArena {
  public:
    TextArena() = default;
    TextArena(TextArena&&) noexcept = default;
    TextArena& operator=(TextArena&&) noexcept = default;

    std::string_view Add(std::string_view text) { return Join({text}); }
    // The pieces one after another, kept as one text.
    std::string_view Join(std::initializer_list<std::string_view> pieces);
    void Clear();

  private:
    char* Room(std::size_t size);

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t left_ = 0;
    std::size_t nextBlockBytes_ = 0;
};
