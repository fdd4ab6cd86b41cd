#include "common/text_order.h"

#include "common/fresh_pages.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace {

unsigned char Fold(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

constexpr std::size_t kPrefixBytes = 8;

// FoldedPrefix, made here so that the sort has it inline.
inline std::uint64_t FoldedWord(std::string_view text) {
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

// A text with its key, as sorted: its next sixteen folded bytes, in two
// numbers. Its bytes are noted with it, so that the key of its next bytes
// is read, and asked for ahead, without first reading the text's place in
// the list.
struct Keyed {
    std::uint64_t high;
    std::uint64_t low;
    const char* bytes;
    std::uint32_t position;
    std::uint32_t length;

    bool SameKey(const Keyed& other) const { return high == other.high && low == other.low; }
    bool KeyBefore(const Keyed& other) const {
        return high != other.high ? high < other.high : low < other.low;
    }
    // The key's byte at `place`, 0 being the first (the highest).
    unsigned KeyByte(std::size_t place) const {
        const std::uint64_t word = place < kPrefixBytes ? high : low;
        return static_cast<unsigned>(word >> (8 * (kPrefixBytes - 1 - place % kPrefixBytes))) &
               0xFFU;
    }
    // The key of the text's bytes from `depth` on.
    void MakeKey(std::string_view text, std::size_t depth) {
        const std::string_view rest = text.substr(std::min(depth, text.size()));
        high = FoldedWord(rest);
        low = rest.size() > kPrefixBytes ? FoldedWord(rest.substr(kPrefixBytes)) : 0;
    }
};
constexpr std::size_t kKeyBytes = 2 * kPrefixBytes;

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
    return FoldedWord(text);
}

namespace {

// The texts with their keys, in the order of StableTextOrder.
std::vector<Keyed> SortedKeyed(const std::vector<std::string_view>& texts) {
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
        Keyed text{0, 0, texts[i].data(), static_cast<std::uint32_t>(i),
                   static_cast<std::uint32_t>(length)};
        text.MakeKey(texts[i], 0);
        keyed.push_back(text);
    }
    const auto lengthOf = [&texts](const Keyed& text) {
        return text.length < UINT32_MAX ? text.length : texts[text.position].size();
    };

    // Texts are sorted by their keys, sixteen folded bytes at a time: the
    // texts whose keys of the bytes so far are all equal are sorted again
    // by the key of their next sixteen bytes. Of texts with equal keys, one
    // that ends within the key begins the others, so it comes first (the
    // shorter first, equal ones by position); the texts that go on are
    // left in their positions' order for their next pass. Equal texts are
    // thus kept in their order, and whole texts are compared only key by
    // key.
    struct Run {
        std::size_t begin;
        std::size_t end;
        std::size_t depth;    // of the bytes the keys hold
        std::size_t keyBytes; // of the keys' first bytes that all texts of the run share
    };
    // A run this long is split by the next byte of its keys, counted: one
    // pass to count, one to move each text into its part, keeping the
    // order of the texts in each.
    constexpr std::size_t kLeastSplitRun = 1024;
    // A sort of this many texts is shared among up to so many threads.
    constexpr std::size_t kLeastShared = std::size_t{1} << 16;
    constexpr std::size_t kMostThreads = 4;
    // Sorts one run, or splits it; the runs still to sort go onto `runs`.
    const auto sortRun = [&](const Run& run, std::vector<Run>& runs, std::vector<Keyed>& buffer) {
        const std::size_t keyEnd = run.depth + kKeyBytes;
        const auto first = keyed.begin() + static_cast<std::ptrdiff_t>(run.begin);
        const auto last = keyed.begin() + static_cast<std::ptrdiff_t>(run.end);
        if (run.keyBytes < kKeyBytes && run.end - run.begin >= kLeastSplitRun) {
            std::array<std::size_t, 256> parts{};
            for (auto text = first; text != last; ++text)
                ++parts[text->KeyByte(run.keyBytes)];
            if (std::find(parts.begin(), parts.end(), run.end - run.begin) == parts.end()) {
                if (buffer.size() < run.end - run.begin)
                    buffer.resize(run.end - run.begin);
                std::array<std::size_t, 256> places{};
                for (std::size_t byte = 1; byte < parts.size(); ++byte)
                    places[byte] = places[byte - 1] + parts[byte - 1];
                for (auto text = first; text != last; ++text)
                    buffer[places[text->KeyByte(run.keyBytes)]++] = *text;
                std::copy(buffer.begin(), buffer.begin() + (last - first), first);
            }
            for (std::size_t byte = 0, begin = run.begin; byte < parts.size(); ++byte) {
                if (parts[byte] > 1)
                    runs.push_back({begin, begin + parts[byte], run.depth, run.keyBytes + 1});
                begin += parts[byte];
            }
            return;
        }
        const auto before = [&](const Keyed& a, const Keyed& b) {
            if (!a.SameKey(b))
                return a.KeyBefore(b);
            const std::size_t aLength = lengthOf(a);
            const std::size_t bLength = lengthOf(b);
            if ((aLength <= keyEnd || bLength <= keyEnd) && aLength != bLength)
                return aLength < bLength;
            return a.position < b.position;
        };
        // The texts of a run stand in their positions' order; many share
        // their next sixteen bytes too (the same folder in many paths), and
        // are then in order already. Texts of equal keys may still need
        // another place when one ends within the key (holding a NUL byte,
        // or they would be equal).
        if (!std::is_sorted(first, last, before))
            std::sort(first, last, before);
        for (auto equal = first; equal != last;) {
            auto next = equal;
            while (next != last && next->SameKey(*equal))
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
                    text->MakeKey(std::string_view(text->bytes, lengthOf(*text)), keyEnd);
                }
                runs.push_back({static_cast<std::size_t>(goingOn - keyed.begin()),
                                static_cast<std::size_t>(next - keyed.begin()), keyEnd, 0});
            }
            equal = next;
        }
    };
    const auto sortRuns = [&](std::vector<Run> runs, std::vector<Keyed>& buffer) {
        while (!runs.empty()) {
            const Run run = runs.back();
            runs.pop_back();
            sortRun(run, runs, buffer);
        }
    };

    // The first split is made here; the parts are independent of each
    // other, and a sort of many texts shares them among a few threads,
    // the largest parts first.
    std::vector<Keyed> buffer;
    std::vector<Run> parts;
    if (!keyed.empty())
        sortRun({0, keyed.size(), 0, 0}, parts, buffer);
    const std::size_t threads =
        keyed.size() < kLeastShared
            ? 1
            : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostThreads);
    if (threads == 1) {
        sortRuns(std::move(parts), buffer);
        return keyed;
    }
    std::sort(parts.begin(), parts.end(),
              [](const Run& a, const Run& b) { return a.end - a.begin > b.end - b.begin; });
    std::atomic<std::size_t> next{0};
    std::mutex failed;
    std::exception_ptr failure;
    const auto work = [&](std::vector<Keyed>& own) {
        try {
            for (std::size_t part; (part = next++) < parts.size();)
                sortRuns({parts[part]}, own);
        } catch (...) {
            const std::lock_guard lock(failed);
            failure = std::current_exception();
            next = parts.size();
        }
    };
    {
        std::vector<std::vector<Keyed>> buffers(threads - 1);
        std::vector<std::jthread> helpers;
        for (std::vector<Keyed>& own : buffers)
            helpers.emplace_back([&work, &own] { work(own); });
        work(buffer);
    }
    if (failure)
        std::rethrow_exception(failure);
    return keyed;
}

} // namespace

std::vector<std::uint32_t> StableTextOrder(const std::vector<std::string_view>& texts) {
    const std::vector<Keyed> keyed = SortedKeyed(texts);
    std::vector<std::uint32_t> order;
    order.reserve(keyed.size());
    FillFreshPages(order.data(), keyed.size() * sizeof(std::uint32_t));
    for (const Keyed& text : keyed)
        order.push_back(text.position);
    return order;
}

void SortTexts(std::vector<std::string_view>& texts) {
    // The keys note the length of a text below 4 GiB; a longer one is read
    // from the texts as they were.
    if (std::any_of(texts.begin(), texts.end(),
                    [](std::string_view text) { return text.size() >= UINT32_MAX; })) {
        std::vector<std::string_view> sorted;
        sorted.reserve(texts.size());
        for (const std::uint32_t position : StableTextOrder(texts))
            sorted.push_back(texts[position]);
        texts = std::move(sorted);
        return;
    }
    const std::vector<Keyed> keyed = SortedKeyed(texts);
    for (std::size_t i = 0; i < keyed.size(); ++i)
        texts[i] = std::string_view(keyed[i].bytes, keyed[i].length);
}
