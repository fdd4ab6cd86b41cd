#pragma once
// The walk over the setup script that copies the product's files.

#include "common/line_list.h"

#include <string>
#include <string_view>

class InstallCopies;
class InstallView;

// The directory texts the run works with, as the user left them.
struct InstallDirectories {
    std::string source;
    std::string destination;
    std::string windows;
};

// The target prefix a section header's text (the line without its ':')
// names: "install", "win" and "win\system" (exactly, case included) name
// the destination, Windows and Windows system directories with a trailing
// backslash; any other text is a literal prefix.
std::string SectionTarget(std::string_view text, const InstallDirectories& directories);

// Where the walk ended: the last header's target prefix (empty when there
// was none), and the destination of the copy that failed, if one did.
struct WalkResult {
    std::string lastTargetPrefix;
    std::string failedDestination; // empty when no copy failed
};

// Walks script lines 4 to the last. A header (':') switches copying on and
// sets the prefixes; an empty line switches it off; a line met while copying
// is a file line: the status and progress are shown and painted (within a
// screen frame), the file is copied through `copies` (overwriting) and its
// destination path is added to `un`. A stop that the view asks for before a
// file line raises "The installation was stopped". A header met while copying is first a file line,
// then a header. A line whose source file is missing (the entries of a settings section) or whose
// destination folder does not exist is logged and passed over; a copy between these that fails (a
// full disk, a destination that cannot be written) ends the walk at that line, logged too.
WalkResult WalkScript(const LineList& script, const InstallDirectories& directories, LineList& un,
                      InstallView& view, InstallCopies& copies);
