#pragma once
// An installation never writes into its own media: a target folder that is
// the source folder or lies below it would mix installed files into the
// media, or overwrite the media's own files with mapped names.

#include "common/line_list.h"
#include "installer/logic/copy_walk.h"

#include <string_view>

// Raises a Failure, before anything is written, when the destination
// directory, the Windows directory or its system folder, the Start Menu
// folder `group` or the folder of one of the script's copies (one whose
// source file is there, the only kind that writes) is the source folder or
// lies below it. Folders are compared by identity, so no spelling, drive or
// link gets past; a folder not made yet is judged by the nearest one on its
// way that is there. A source folder that is not there passes: nothing can
// be copied from it.
void RefuseWritingIntoSource(const LineList& script, const InstallDirectories& directories,
                             std::string_view group);
