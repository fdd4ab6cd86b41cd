#pragma once
// The launcher's windows, created once at start in the design's order: the
// main window, the About box, the yes/no window, the entry editor and the
// missing-field window, then the window of a DOS entry's own settings and the window of a
// recorded setup's end.
// The main window's commands show the others modally.

#include "launcher/windows/about_box.h"
#include "launcher/windows/adddata.h"
#include "launcher/windows/dossettings.h"
#include "launcher/windows/main_window.h"
#include "launcher/windows/oops.h"
#include "launcher/windows/setup_summary.h"
#include "launcher/windows/yesno.h"

struct LauncherWindows {
    LauncherWindows();

    Tmain main;
    TAboutBox AboutBox;
    Tyesno yesno;
    Tadddata adddata;
    Toops oops;
    Tdossettings dossettings;
    Tsetupsummary setupsummary;
};
