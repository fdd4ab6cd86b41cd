#pragma once
// What the installation directory holds that the installation did not put
// there: a folder that the user typed as the destination may have held
// files of its own before, and the script's deltree would take them too.

#include "common/line_list.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace uninstall {

struct Leftovers {
    std::size_t files = 0;   // symbolic links count as files: deltree removes the link
    std::size_t folders = 0; // folders that neither the log nor a logged path names
    // Another installation's uninstall log among them: its folder, and so
    // this one, must stay for that installation's own removal.
    bool holdsAnotherLog = false;
    bool empty() const { return files == 0 && folders == 0; }
};

// Counts, in one pass over the installation directory's tree, everything
// besides what the log's entries name, the folders on the way to them, the
// log itself and remove's program file. These are told apart by identity,
// not by spelling: a user's sample.dat beside an installed SAMPLE.DAT is
// counted. Links are counted, never followed.
// A drive root counts as holding nothing: its tree is never deleted.
Leftovers FindLeftovers(const LineList& un, std::string_view installDir);

// The question that asks whether the leftovers are to be deleted too.
std::string LeftoversQuestion(std::string_view installDir, const Leftovers& leftovers);

} // namespace uninstall
