#pragma once
// The reader of FAT12 floppy images. The label is the root folder's volume
// label entry, else the boot sector's (when its extended boot record says
// it has one), else empty. Names are the short 8.3 names, their bytes read
// as Windows-1252; long names are not read. A boot sector that is not a
// FAT12 one, a volume larger than its bytes (a cut-off image), a cluster
// chain that loops or leaves the volume, or a folder met twice refuses the
// image.

#include "platform/disc_volume.h"

namespace win {

VolumeReading ReadFat12Volume(const VolumeBytes& bytes);

} // namespace win
