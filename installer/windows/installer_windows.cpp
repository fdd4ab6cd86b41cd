/*
 * Hands the main window the four windows its commands show.
 */
#include "installer/windows/installer_windows.h"

InstallerWindows::InstallerWindows() {
    main.SetWindows(Open, copyfiles, efolder, AboutBox);
}
