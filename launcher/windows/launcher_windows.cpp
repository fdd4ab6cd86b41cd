/*
 * Hands the windows references to one another once all of them are constructed.
 */
#include "launcher/windows/launcher_windows.h"

LauncherWindows::LauncherWindows() {
    main.SetWindows(AboutBox, yesno, adddata);
    main.SetSettingsWindow(dossettings);
    main.SetSetupWindow(setupsummary);
    adddata.SetWindows(oops);
    oops.SetWindows(adddata);
}
