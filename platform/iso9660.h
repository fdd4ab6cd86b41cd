#pragma once
// The reader of ISO 9660 volumes (CD images). Where the volume has a Joliet
// directory tree (a supplementary volume descriptor of UCS-2 level 1, 2 or
// 3), its long names are read; otherwise the primary tree's, without their
// ";1" version and trailing dot. The label is the primary volume
// descriptor's volume identifier. A volume larger than its bytes (a cut-off
// image), a record or a file reaching past them, a directory met twice, or
// logical blocks other than 2048 bytes refuse the image.

#include "platform/disc_volume.h"

namespace win {

// The bytes are the volume's 2048-byte logical sectors from sector 0.
VolumeReading ReadIsoVolume(const VolumeBytes& bytes);

} // namespace win
