#include "common/text_order.h"

#include "common/fresh_pages.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

unsigned char Fold(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

constexpr std::size_t kPrefixBytes = 8;

// A text with its key, as sorted. Its bytes are noted with it, so that the
// key of its next bytes is read, and asked for ahead, without first reading
// the text's place in the list.
struct Keyed {
    std::uint64_t prefix;
    const char* bytes;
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
    // The eight bytes are folded at once: a byte below 0x80 gets 0x20 added
    // when it is at least 'A' and not above 'Z' (the sums of its low seven
    // bits set its high bit exactly then), and the first byte is made the
    // highest.
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = kOnes * 0x80;
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t word = 0;
    if (!text.empty())
        std::memcpy(&word, text.data(), std::min(text.size(), kPrefixBytes));
    const std::uint64_t low = word & ~kHighBits;
    const std::uint64_t atLeastA = low + kOnes * (0x80 - 'A');
    const std::uint64_t aboveZ = low + kOnes * (0x80 - 'Z' - 1);
    const std::uint64_t upper = atLeastA & ~aboveZ & ~word & kHighBits;
    return __builtin_bswap64(word | (upper >> 2));
}

std::vector<std::uint32_t> StableTextOrder(const std::vector<std::string_view>& texts) {
    std::vector<Keyed> keyed;
    keyed.reserve(texts.size());
    FillFreshPages(keyed.data(), texts.size() * sizeof(Keyed));
    // The texts may lie anywhere in memory (names of a list sorted from
    // another): each is asked for a few texts ahead of its use.
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i + kAhead < texts.size())
            __builtin_prefetch(texts[i + kAhead].data());
        // A text of 4 GiB or more is noted as that long; its own length is
        // read where it matters.
        const std::size_t length = std::min<std::size_t>(texts[i].size(), UINT32_MAX);
        keyed.push_back({FoldedPrefix(texts[i]), texts[i].data(), static_cast<std::uint32_t>(i),
                         static_cast<std::uint32_t>(length)});
    }
    const auto lengthOf = [&texts](const Keyed& text) {
        return text.length < UINT32_MAX ? text.length : texts[text.position].size();
    };

    // Texts are sorted by their keys, eight folded bytes at a time: the
    // texts whose keys of the bytes so far are all equal are sorted again
    // by the key of their next eight bytes. Of texts with equal keys, one
    // that ends within the key begins the others, so it comes first (the
    // shorter first, equal ones by position); the texts that go on are
    // left in their positions' order for their next pass. Equal texts are
    // thus kept in their order: a sort in place, without the buffer of a
    // stable sort, and whole texts are compared only key by key.
    struct Run {
        std::size_t begin;
        std::size_t end;
        std::size_t depth; // of the bytes the keys hold
    };
    std::vector<Run> runs;
    if (!keyed.empty())
        runs.push_back({0, keyed.size(), 0});
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        const std::size_t keyEnd = run.depth + kPrefixBytes;
        const auto first = keyed.begin() + static_cast<std::ptrdiff_t>(run.begin);
        const auto last = keyed.begin() + static_cast<std::ptrdiff_t>(run.end);
        const auto before = [&](const Keyed& a, const Keyed& b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            const std::size_t aLength = lengthOf(a);
            const std::size_t bLength = lengthOf(b);
            if ((aLength <= keyEnd || bLength <= keyEnd) && aLength != bLength)
                return aLength < bLength;
            return a.position < b.position;
        };
        // The texts of a run share their bytes so far and stand in their
        // positions' order; many share their next eight bytes too (the same
        // folder in many paths), and are then in order already.
        if (!std::is_sorted(first, last, before))
            std::sort(first, last, before);
        for (auto equal = first; equal != last;) {
            auto next = equal;
            while (next != last && next->prefix == equal->prefix)
                ++next;
            // Those that go on stand last among the equal keys.
            auto goingOn = std::partition_point(
                equal, next, [&](const Keyed& text) { return lengthOf(text) <= keyEnd; });
            if (next - goingOn > 1) {
                // The texts lie anywhere in memory: each is asked for a few
                // keys ahead of its use.
                for (auto text = goingOn; text != next; ++text) {
                    if (next - text > static_cast<std::ptrdiff_t>(kAhead))
                        __builtin_prefetch((text + kAhead)->bytes + keyEnd);
                    text->prefix =
                        FoldedPrefix(std::string_view(text->bytes, lengthOf(*text)).substr(keyEnd));
                }
                runs.push_back({static_cast<std::size_t>(goingOn - keyed.begin()),
                                static_cast<std::size_t>(next - keyed.begin()), keyEnd});
            }
            equal = next;
        }
    }
    std::vector<std::uint32_t> order;
    order.reserve(keyed.size());
    FillFreshPages(order.data(), keyed.size() * sizeof(std::uint32_t));
    for (const Keyed& text : keyed)
        order.push_back(text.position);
    return order;
}
