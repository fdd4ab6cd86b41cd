#pragma once
// The one case-insensitive order of every sorted list of the suite: bytes
// compared as unsigned values after folding 'A'..'Z' to 'a'..'z'.

#include <string_view>

int CompareText(std::string_view a, std::string_view b);

inline bool TextLess(std::string_view a, std::string_view b) {
    return CompareText(a, b) < 0;
}
