#pragma once
// Whether this machine runs 32-bit (i386) programs. A 64-bit kernel may be
// built or booted without that; 32-bit Windows programs then cannot run in
// Wine, whose loader for them is a 32-bit program itself.

#include <string>

namespace win {

// Empty when the kernel ran a tiny 32-bit program; otherwise why it did not
// ("Exec format error"). Tried once per process.
const std::string& Why32BitProgramsCannotRun();

} // namespace win
