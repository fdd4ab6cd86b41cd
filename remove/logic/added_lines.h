#pragma once
// Taking out the lines that a recorded setup appended to AUTOEXEC.BAT,
// CONFIG.SYS, WIN.INI or SYSTEM.INI, which the user may have edited since:
// the record's unin.bak\lines.ini, a line "file<TAB>line" each. A line that
// the file holds once is taken out, whatever the user added around it; one
// that is gone already stays gone; one that the file holds more than once
// cannot be told from the user's own and stays, with the file as it is.

#include <string_view>

namespace uninstall {

// Does that for the installation directory's record, then deletes lines.ini
// and the backups folder once it is empty; nothing when there is no such
// record. Raises a failure that names each line left in its file, and
// then keeps lines.ini.
void TakeOutAddedLines(std::string_view installDir);

} // namespace uninstall
