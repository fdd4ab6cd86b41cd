#pragma once
// Program Manager's small dialogs: New, the properties of an item or a group,
// and Run. Each is modal and gives nothing when cancelled. Typed text is
// handed on as Windows-1252 bytes.

#include "platform/progman/item_properties.h"

#include <optional>
#include <string>

class QWidget;

namespace progman {

enum class NewKind { Group, Item };
// itemPossible: whether there is a group to put an item in.
std::optional<NewKind> AskNewKind(QWidget* parent, bool itemPossible);

std::optional<ItemProperties> AskItemProperties(QWidget* parent, const ItemProperties& shown);
// A group's name (its description).
std::optional<std::string> AskGroupName(QWidget* parent, const std::string& shown);

struct RunRequest {
    std::string commandLine;
    bool minimized = false;
};
std::optional<RunRequest> AskRun(QWidget* parent);

} // namespace progman
