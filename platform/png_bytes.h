#pragma once
// PNG files made byte by byte, with no image library: the chunks, and a
// whole file from pixels. The desktop menu's icons are written this way by
// every program of the suite, with a window or without, so that they all
// put the same bytes on disk.

#include <cstddef>
#include <string>
#include <string_view>

namespace win {

// Appends a chunk: its length, then typeAndData (the four letters of its
// type and its data), then their checksum.
void AppendPngChunk(std::string& png, std::string_view typeAndData);

// An 8-bit RGBA PNG of width x height pixels, straight (not premultiplied)
// alpha, each row `stride` bytes after the one before; empty when the
// pixels cannot be compressed.
std::string EncodeRgbaPng(int width, int height, const unsigned char* pixels, std::size_t stride);

} // namespace win
