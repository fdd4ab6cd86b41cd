/*
 * Turns the show state the process was started with into the first showing of a window: left
 * hidden, minimised or normal, with or without activation.
 */
#include "platform/ui/show_as_started.h"

#include "platform/processes.h"

#include <QWidget>

namespace win {

void ShowAsStarted(QWidget& window) {
    STARTUPINFOA startup;
    GetStartupInfoA(startup);
    const UINT show =
        (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWNORMAL;
    if (show == SW_HIDE)
        return;
    const bool minimised =
        show == SW_SHOWMINIMIZED || show == SW_MINIMIZE || show == SW_SHOWMINNOACTIVE;
    // SW_MINIMIZE hands the activation on to another window.
    const bool activated = show != SW_SHOWMINNOACTIVE && show != SW_MINIMIZE &&
                           show != SW_SHOWNOACTIVATE && show != SW_SHOWNA;
    // Set before the window is shown, because Qt reads the attribute while showing it.
    window.setAttribute(Qt::WA_ShowWithoutActivating, !activated);
    if (minimised)
        window.showMinimized();
    else
        window.show();
}

} // namespace win
