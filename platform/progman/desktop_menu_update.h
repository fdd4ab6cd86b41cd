#pragma once
// Program Manager's groups in the host desktop's menu, with Program
// Manager's icons: a Windows program's own icon where the file has one, else
// the icon of the item's kind. The installer and the uninstaller call it
// too, so that every writer puts the same bytes on disk.

#include "platform/desktop_menu.h"

namespace progman {

// Reconciles the desktop's menu with the Start Menu; it raises nothing, and
// what could not be done is also written to the standard error.
win::DesktopMenuResult UpdateDesktopMenu();

} // namespace progman
