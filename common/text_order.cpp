#include "common/text_order.h"

#include <algorithm>

namespace {

unsigned char Fold(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

constexpr std::size_t kPrefixBytes = 8;

// A text with its key, as sorted.
struct Keyed {
    std::uint64_t prefix;
    std::uint32_t position;
    std::uint32_t length;
};

} // namespace

int CompareText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = Fold(a[i]);
        const unsigned char y = Fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::uint64_t FoldedPrefix(std::string_view text) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < kPrefixBytes; ++i)
        key = (key << 8) | (i < text.size() ? Fold(text[i]) : 0U);
    return key;
}

std::vector<std::uint32_t> StableTextOrder(const std::vector<std::string_view>& texts) {
    std::vector<Keyed> keyed(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A text of 4 GiB or more counts as that long: only the comparison
        // of lengths of at most eight bytes reads the length.
        const std::size_t length = std::min<std::size_t>(texts[i].size(), UINT32_MAX);
        keyed[i] = {FoldedPrefix(texts[i]), static_cast<std::uint32_t>(i),
                    static_cast<std::uint32_t>(length)};
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&texts](const Keyed& a, const Keyed& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (a.length <= kPrefixBytes || b.length <= kPrefixBytes)
            return a.length < b.length;
        return CompareText(texts[a.position].substr(kPrefixBytes),
                           texts[b.position].substr(kPrefixBytes)) < 0;
    });
    std::vector<std::uint32_t> order(keyed.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        order[i] = keyed[i].position;
    return order;
}
