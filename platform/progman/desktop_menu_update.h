#pragma once
// Program Manager's groups in the host desktop's menu, with Program
// Manager's icons: a Windows program's own icon where the file has one, else
// the icon of the item's kind. The installer and the uninstaller call it
// too, so that every writer puts the same bytes on disk.

#include "platform/desktop_menu.h"

namespace progman {

// Reconciles the desktop's menu with the Start Menu; it raises nothing, and
// what could not be done is also written to the standard error.
win::DesktopMenuResult
UpdateDesktopMenu(win::DesktopMenuScope scope = win::DesktopMenuScope::Everything);

// Draws the icons that every later update uses; called on the thread that
// owns the display before another thread updates.
void PrepareDesktopMenuIcons();

// The same for a command that runs without a window (an unattended install
// or removal): the icons are drawn off screen, so no display is needed, and
// the command's environment is left as it is for the programs it starts.
// programName is the command's argv[0].
win::DesktopMenuResult
UpdateDesktopMenuWithoutWindow(const char* programName,
                               win::DesktopMenuScope scope = win::DesktopMenuScope::Everything);

} // namespace progman
