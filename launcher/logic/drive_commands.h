#pragma once
// The launcher's drive commands: --map-drive maps a letter of the stand-in
// to a folder or to a set of disc images, --unmap-drive takes a letter's
// mapping away. They write the root's drives file while holding the
// catalogue's lock, so no window or other command writes meanwhile. C: is
// the Windows drive and is never changed; an image that cannot be read is
// refused, naming it, and the file is then left as it was.

#include <ostream>
#include <string>
#include <vector>

struct MapDriveRequest {
    std::string letter;             // "D" or "D:"
    std::vector<std::string> paths; // one folder, or the images of a set in order
    std::size_t inDrive = 1;        // from 1: the disc in the drive at start
};

int MapDrive(const MapDriveRequest& request, std::ostream& out, std::ostream& err);
int UnmapDrive(const std::string& letter, std::ostream& out, std::ostream& err);
