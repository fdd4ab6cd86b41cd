#pragma once
// The one case-insensitive order of every sorted list of the suite: bytes
// compared as unsigned values after folding 'A'..'Z' to 'a'..'z'; of two
// texts whose folded bytes agree as far as the shorter goes, the shorter
// comes first.
//
// Sorting many texts compares them by a key made once per text instead:
// the first sixteen folded bytes, packed big-endian into two numbers and
// padded with zero bytes (FoldedPrefix makes one such number of eight). The
// key keeps the order because
// - when two keys differ, their first differing byte is a folded byte of
//   both texts (the order of those bytes is the order of the texts), or a
//   padding zero against a byte above zero of the longer text, which then
//   continues the shorter one and comes after it;
// - when two keys are equal and one text is at most sixteen bytes long, that
//   text's folded bytes are all the other's first bytes: the shorter text
//   comes first, equal lengths are equal texts;
// - only two longer texts with equal keys need their bytes from the
//   seventeenth on compared.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

int CompareText(std::string_view a, std::string_view b);

inline bool TextLess(std::string_view a, std::string_view b) {
    return CompareText(a, b) < 0;
}

// The first eight bytes of a text folded, big-endian, padded with zeros.
std::uint64_t FoldedPrefix(std::string_view text);

// The positions of the texts in the order in which adding each, first to
// last, into a sorted list puts them (after their equals): a stable sort.
std::vector<std::uint32_t> StableTextOrder(const std::vector<std::string_view>& texts);

// Sorts the texts in that order, in place.
void SortTexts(std::vector<std::string_view>& texts);
