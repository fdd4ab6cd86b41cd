/*
 * Copies at most kShownLength characters: 1024 stay whole, 1025 become 1027.
 */
#include "launcher/logic/display_text.h"

std::string ShownText(std::string_view text) {
    if (text.size() <= kShownLength)
        return std::string(text);
    std::string shown(text.substr(0, kShownLength));
    shown += "...";
    return shown;
}
