#pragma once
// What becomes of the installation folder at the end of a removal. It goes
// only when nothing is left in it but what the installation put there (and
// what the user agreed to delete with it), and never when it is a folder
// that must stay: a drive's root, the Windows directory, the Start Menu or
// a folder above it, the root's own data, or a folder that holds another
// installation's log. A folder that is a link is taken away as a link;
// what lies behind it is never deleted through it.

#include "common/line_list.h"
#include "remove/logic/batch_script.h"
#include "remove/logic/leftovers.h"

#include <string>
#include <string_view>

namespace uninstall {

// The user's answer about the leftovers.
enum class LeftoverAnswer { Keep, Delete };

struct InstallFolderPlan {
    // The folder as the log names it: the current directory is where a
    // link led, and no longer tells that a link was on the way.
    std::string folder;
    // What the folder holds that the installation did not put there.
    Leftovers leftovers;
    // Why the folder stays whatever the user answers, as the end of a
    // sentence ("it is the Windows directory ..."); empty when it may go.
    std::string kept;
    // The folder's own name is a symbolic link (and no folder above it).
    bool isLink = false;
    // A folder above it is a link: nothing of it can be reached safely.
    bool throughLink = false;

    // Whether to ask the user about the leftovers: only when the answer
    // decides anything.
    bool AsksAboutLeftovers() const;
    // How the script takes the folder away, for the user's answer.
    InstallDirRemoval Removal(LeftoverAnswer answer) const;
    // The folder that the script takes away: the link itself when the
    // folder is one, otherwise the current directory.
    std::string ScriptFolder(std::string_view currentDirectory) const;
    // A sentence for the user when the folder, or what lies behind it,
    // stays whatever the answer; empty otherwise.
    std::string Notice() const;
};

// Looks at the installation folder, the current directory, once, before
// anything is deleted.
InstallFolderPlan PlanInstallFolder(const LineList& un, std::string_view currentDirectory);

} // namespace uninstall
