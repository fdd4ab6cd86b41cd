#pragma once
// The Uninstall command without a window, for a shell: the same removal,
// the self-removal script included, which it waits for, so that it can say
// what stayed.

#include "remove/logic/install_folder.h"

#include <ostream>
#include <string>

namespace uninstall {

// Removes the installation whose log lies in the current directory. The
// question about what the installation did not put into its directory is
// answered by `unlogged`. Returns the exit status: 0 when everything the log
// names, the directory and the Start Menu folder are gone; 1 when anything
// stayed, each such path on its own line of `messages` as it is spelled on
// disk (a file of the user's beside an installed one of another letter
// case is named as the user's), with a sentence when the directory stays
// whatever the answer, or when the removal was refused, with the failure's
// message and a full stop.
int RunUnattendedRemoval(LeftoverAnswer unlogged, std::ostream& messages);

} // namespace uninstall
