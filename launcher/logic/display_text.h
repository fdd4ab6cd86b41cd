#pragma once
// What the windows show of a text that may be very long (a name or a command
// line of a hand-edited catalogue can run to megabytes): its beginning, cut
// short with "..." so that showing it costs the same whatever its length.
// The text itself is kept whole; only what is shown is cut.

#include <cstddef>
#include <string>
#include <string_view>

// More than any box or list of the windows can show at once.
inline constexpr std::size_t kShownLength = 1024;

// The text, or its first kShownLength characters and "..." when longer.
std::string ShownText(std::string_view text);
