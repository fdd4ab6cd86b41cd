#pragma once
// A file or folder changed again within its file system's time stamp
// granularity (as coarse as two seconds on some file systems) keeps the same
// stamp. So an unchanged stamp proves the content unchanged only when the
// content was read more than that long after the stamp.

#include <chrono>

namespace win {

constexpr std::chrono::seconds kTimeStampGranularity{2};

// Whether content read `readAfterStamp` after its time stamp is known to be
// what the stamp stands for.
constexpr bool IsSettledStamp(std::chrono::nanoseconds readAfterStamp) {
    return readAfterStamp > kTimeStampGranularity;
}

} // namespace win
