#pragma once
// The integer types that the Windows calls are declared with.

#include <cstdint>

namespace win {

using DWORD = std::uint32_t;
using UINT = unsigned int;

} // namespace win
