#include "common/text_order.h"

#include "common/fresh_pages.h"

#include <algorithm>
#include <cstring>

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
    // Bytes that are the same fold the same: they are passed over eight at
    // a time, and only from the first block that differs are bytes folded.
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= common; i += sizeof(std::uint64_t)) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x != y)
            break;
    }
    for (; i < common; ++i) {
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
    std::vector<Keyed> keyed;
    keyed.reserve(texts.size());
    FillFreshPages(keyed.data(), texts.size() * sizeof(Keyed));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A text of 4 GiB or more counts as that long: only the comparison
        // of lengths of at most eight bytes reads the length.
        const std::size_t length = std::min<std::size_t>(texts[i].size(), UINT32_MAX);
        keyed.push_back({FoldedPrefix(texts[i]), static_cast<std::uint32_t>(i),
                         static_cast<std::uint32_t>(length)});
    }
    // Equal texts are kept in their order by their positions: a sort in
    // place, without the buffer of a stable sort.
    std::sort(keyed.begin(), keyed.end(), [&texts](const Keyed& a, const Keyed& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (a.length <= kPrefixBytes || b.length <= kPrefixBytes) {
            if (a.length != b.length)
                return a.length < b.length;
        } else if (const int order = CompareText(texts[a.position].substr(kPrefixBytes),
                                                 texts[b.position].substr(kPrefixBytes));
                   order != 0) {
            return order < 0;
        }
        return a.position < b.position;
    });
    std::vector<std::uint32_t> order;
    order.reserve(keyed.size());
    FillFreshPages(order.data(), keyed.size() * sizeof(std::uint32_t));
    for (const Keyed& text : keyed)
        order.push_back(text.position);
    return order;
}
