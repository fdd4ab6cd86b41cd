#pragma once
// Install's check of the names that become Program Manager's group and
// items and are written into the uninstall log: Program Manager makes a
// name usable (platform/item_names.h), while the log keeps it as it is, so a
// name that the rule would change is refused before anything is installed.

#include "common/line_list.h"

#include <string>
#include <string_view>

// The message for a typed Start Menu folder that Program Manager would not
// take as it is; empty when the folder is usable.
std::string StartMenuFolderMessage(std::string_view folder);

// Raises a Failure that names line 2 of the setup script when the product's
// title, which names the two items, would not be taken as it is.
void RequireUsableTitle(const LineList& ini);
