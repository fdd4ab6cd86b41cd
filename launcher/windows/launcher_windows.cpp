/*
 * Introduces the windows to each other once all of them exist.
 */
#include "launcher/windows/launcher_windows.h"

LauncherWindows::LauncherWindows() {
    main.SetWindows(AboutBox, yesno, adddata);
    adddata.SetWindows(oops);
    oops.SetWindows(adddata);
}
