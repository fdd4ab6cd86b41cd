#include "installer/windows/copyfiles.h"

// Placeholder until the install run lands: the window with its caption.
Tcopyfiles::Tcopyfiles(Tmain& main) : main_(main) {
    setWindowTitle("Installing");
    SetClientSize(418, 57);
}

void Tcopyfiles::FormActivate() {}
