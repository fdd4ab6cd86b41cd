#pragma once
// The one rule for Program Manager's group and item names. A group is a
// folder under the Start Menu's Programs folder and an item a shortcut file
// in it, so a name must be one that Windows can use for a single file:
// - blanks around a name are dropped;
// - the characters Windows forbids in names (\ / : * ? " < > | and the
//   control characters) become '_';
// - a name made only of dots, which would name a folder above, becomes as
//   many '_'.
// Program Manager makes every name usable this way; a program that records
// the names itself (the installer's log) checks them with the same rule, so
// that both always mean the same file.

#include <string>
#include <string_view>

namespace win {

// The usable form of a name; empty when nothing usable is left (an empty
// name or one of blanks only), which names no group or item.
std::string UsableItemName(std::string_view name);

// What the rule would change in a name, as a short phrase ("is empty",
// "has blanks at its start or end", ...); empty when the name is usable
// exactly as it is.
std::string ItemNameProblem(std::string_view name);

} // namespace win
