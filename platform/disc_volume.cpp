#include "platform/disc_volume.h"

#include <cstring>

namespace win {

bool MemoryBytes::Read(std::uint64_t offset, char* out, std::size_t length) const {
    if (offset > bytes_.size() || length > bytes_.size() - offset)
        return false;
    std::memcpy(out, bytes_.data() + offset, length);
    return true;
}

} // namespace win
