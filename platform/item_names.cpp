/*
 * Both functions test blanks, then forbidden characters, then dots: one rewrites the name, the
 * other reports the first test that fails.
 */
#include "platform/item_names.h"

#include <algorithm>

namespace win {
namespace {

constexpr std::string_view kForbidden = "\\/:*?\"<>|";

bool IsForbidden(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters.
    return static_cast<unsigned char>(c) < 32 || kForbidden.find(c) != std::string_view::npos;
}

std::string_view WithoutBlanksAround(std::string_view name) {
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return name.substr(first, name.find_last_not_of(' ') + 1 - first);
}

bool OnlyDots(std::string_view name) {
    return name.find_first_not_of('.') == std::string_view::npos;
}

} // namespace

std::string UsableItemName(std::string_view name) {
    std::string usable(WithoutBlanksAround(name));
    std::ranges::replace_if(usable, IsForbidden, '_');
    // An empty name passes this test too, but filling it changes nothing; " .. " is trimmed to
    // ".." and becomes "__".
    if (OnlyDots(usable))
        std::ranges::fill(usable, '_');
    return usable;
}

std::string ItemNameProblem(std::string_view name) {
    const std::string_view trimmed = WithoutBlanksAround(name);
    if (trimmed.empty())
        return name.empty() ? "is empty" : "is made of blanks only";
    if (trimmed.size() != name.size())
        return "has blanks at its start or end";
    if (std::ranges::any_of(name, IsForbidden))
        return "holds one of the characters \\ / : * ? \" < > | or a control character";
    // Empty names, which OnlyDots accepts, have already returned above.
    if (OnlyDots(name))
        return "is made of dots only";
    return {};
}

} // namespace win
