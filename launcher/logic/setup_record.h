#pragma once
// The record of a setup program's changes, kept as an uninstall log that
// `remove` reads like any installation's: the title, the added files, the
// added folders (the deepest first), a group line and the folder line. It
// lies in the deepest folder that holds every added file outside the
// Windows directory and the Start Menus: where the install put its own
// files. The group line names the folder the setup added to a Start Menu. The earlier
// content of the files the setup changed or deleted is kept beside it in
// unin.bak, in the form of the installer's own backups, so that the
// removal puts them back byte for byte, except the lines that the setup
// only appended to AUTOEXEC.BAT, CONFIG.SYS, WIN.INI or SYSTEM.INI: those are
// in lines.ini, "file<TAB>line" each, for the removal to take out one by
// one (appended_lines.h); and there, in written.ini, the
// added files' stamps, by which the removal tells a file that changed since
// the setup (the user's now: it is kept and asked about).
//
// When that folder cannot hold the record (a drive's root, the Windows
// directory, a folder that already holds an uninstall log, or no added
// file at all), the record gets a folder of its own in the Windows
// directory, SETUPS\ and a number, which the removal takes away with it.

#include "launcher/logic/setup_changes.h"
#include "launcher/logic/setup_copies.h"

#include <optional>
#include <string>
#include <vector>

struct SetupRecord {
    // The folder that holds unin.ini (a Windows path, no trailing
    // backslash).
    std::string folder;
    // Files the setup changed or deleted whose earlier content no copy kept:
    // the removal cannot put them back.
    std::vector<std::string> notRestorable;
    // The DOS and Windows programs among the added files.
    std::vector<std::string> programs;
    // For a Windows setup, how many of Wine's registry keys it added,
    // changed and deleted (registry_changes.h).
    struct RegistryCounts {
        std::size_t added = 0;
        std::size_t changed = 0;
        std::size_t deleted = 0;
    };
    std::optional<RegistryCounts> registry;
};

// The deepest folder (a Windows path without a trailing backslash) that
// holds all the files, compared name by name; empty when they lie on
// different drives or there are none.
std::string DeepestCommonFolder(const std::vector<std::string>& files);

// Writes the record of the changes, titled with the entry's name, handing
// the copies of the changed and deleted files over to it. Raises a
// win::Failure ("Cannot create file ...") when it cannot be written.
SetupRecord WriteSetupRecord(const std::string& title, const SetupChanges& changes,
                             SetupCopies& copies);

// The summary that the launcher shows of a setup's record, a line each:
// how many files and folders it added, changed and deleted, the folders it
// added (the outermost of each tree), the programs among its files, for a
// Windows setup the registry keys, and where the record is.
std::vector<std::string> SetupSummary(const SetupChanges& changes, const SetupRecord& record);
