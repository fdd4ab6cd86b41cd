/*
 * Implements bounded reads from memory and the small helpers for numbers, labels and names that
 * the image readers share.
 */
#include "platform/disc_volume.h"

#include <cstring>

namespace win {

bool MemoryBytes::Read(std::uint64_t offset, char* out, std::size_t length) const {
    // Subtracting after the offset test cannot wrap, whereas offset + length could.
    if (offset > bytes_.size() || length > bytes_.size() - offset)
        return false;
    std::memcpy(out, bytes_.data() + offset, length);
    return true;
}

namespace detail {

std::uint16_t Little16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Each byte is widened first: as an int, 0x80 shifted by 24 would reach the sign bit.
std::uint32_t Little32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::string WithoutTrailingBlanks(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view()
                                                     : text.substr(0, end + 1));
}

// The explicit length 2 keeps the NUL in the searched set.
bool IsUsableVolumeName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

} // namespace detail
} // namespace win
