#pragma once
// Memory about to be written from end to end. The system hands out a fresh
// page of memory at its first touch, a fault for every 4 KiB; on a virtual
// machine each fault can cost several microseconds, so that a catalogue's
// hundreds of megabytes spend more time in faults than in their work. Asked
// for a whole range at once, the system fills it in one call.

#include <cstddef>

// Has the system provide the pages under [start, start + bytes) now. Ranges
// under a megabyte, and systems that cannot, are left to fault page by page.
void FillFreshPages(const void* start, std::size_t bytes);
