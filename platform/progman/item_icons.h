#pragma once
// Program Manager's icons, drawn in code: one for each kind of item, the
// group icon of a minimised group window and Program Manager's own.

#include "platform/progman/item_kind.h"

#include <QIcon>
#include <QImage>
#include <filesystem>

namespace progman {

QIcon ItemIcon(ItemKind kind);
QIcon GroupIcon();
QIcon ProgramManagerIcon();

// The same icons as images. Any thread may draw them, and without a
// QGuiApplication, except those that show text: fonts come only with one.
QImage ItemImage(ItemKind kind);
QImage GroupImage();
bool ItemImageShowsText(ItemKind kind);

// A Windows program's own icon as `wrestool` takes it out of the file; a
// null icon when the tool is not installed or the file holds none.
QIcon ProgramOwnIcon(const std::filesystem::path& hostProgram);
// The same as an image, which any thread may make; null when there is none.
QImage ProgramOwnImage(const std::filesystem::path& hostProgram);

} // namespace progman
