#pragma once
// The installer's windows, created once at start in the design's order:
// main, Open, copyfiles, efolder, AboutBox. The main window's commands show
// the others modally.

#include "installer/windows/about_box.h"
#include "installer/windows/copyfiles.h"
#include "installer/windows/efolder.h"
#include "installer/windows/folder_picker.h"
#include "installer/windows/main_window.h"

struct InstallerWindows {
    InstallerWindows();

    Tmain main;
    TOpen Open{main};
    Tcopyfiles copyfiles{main};
    Tefolder efolder;
    TAboutBox AboutBox;
};
