#pragma once
// The Uninstall command's work after the window has asked to close.

#include "common/line_list.h"
#include "remove/logic/batch_script.h"
#include "remove/logic/written_files.h"

#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

// Deletes what the entries of the log name, in order, every failure passed
// over: directory entries remove their (empty) directory, file entries
// clear the file's read-only attribute and delete it. Line 0, the title, is
// never acted on. Every deletion reaches its file one folder at a time
// without following a symbolic link (see DeleteFileA), so an entry whose
// path passes through a link, or one that another process swaps for a
// link during the walk, deletes nothing outside the installation. A file
// that the installation wrote and that changed since stays (see
// written_files.h).
void DeleteLoggedEntries(const LineList& un, const WrittenFiles& written = {});

// Checks the log, writes the batch script, deletes the logged entries,
// takes back a recorded setup's changes to Wine's registry, puts back the
// files the installer kept and takes out the lines a recorded setup
// appended (raising, and starting no script, when a file cannot be put
// back; see RestoreKeptFiles for those kept beside a file that stays, whose
// messages it returns), clears the read-only attribute of remove's own
// program file (the script waits until it can delete it) and starts the
// script, waiting for its end when asked. Nothing is deleted when the log
// is incomplete or unsafe or the script cannot be written.
std::vector<std::string> Uninstall(const LineList& un, LineList& batfile,
                                   std::string_view installDir,
                                   InstallDirRemoval removal = InstallDirRemoval::WholeTree,
                                   ScriptWait wait = ScriptWait::None);

} // namespace uninstall
