// Makes the group "Big" of ITEMS items in the stand-in root that
// VANTOREL_ROOT names and brings it into the desktop's menu, as Program
// Manager leaves a root once it has run: the state a later start finds.
//
//   bench_make_group ITEMS

#include "bench/big_group.h"
#include "platform/processes.h"
#include "platform/progman/desktop_menu_update.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 || !std::getenv("VANTOREL_ROOT")) {
        std::fprintf(stderr, "usage: VANTOREL_ROOT=ROOT %s ITEMS\n", argv[0]);
        return 2;
    }
    win::RootDirectory();
    win::InstallSystemPrograms();
    MakeBigGroup(std::atoll(argv[1]));
    return progman::UpdateDesktopMenuWithoutWindow(argv[0]).failures.empty() ? 0 : 1;
}
