#include "platform/png_bytes.h"

#include <cstdint>
#include <zlib.h>

namespace win {
namespace {

void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

} // namespace

void AppendPngChunk(std::string& png, std::string_view typeAndData) {
    AppendBigEndian(png, static_cast<std::uint32_t>(typeAndData.size() - 4));
    png += typeAndData;
    AppendBigEndian(
        png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
                                              static_cast<uInt>(typeAndData.size()))));
}

std::string EncodeRgbaPng(int width, int height, const unsigned char* pixels, std::size_t stride) {
    // Each row is stored as it is: filter type 0 before its bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::string rows;
    rows.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows += '\0';
        rows.append(reinterpret_cast<const char*>(pixels + static_cast<std::size_t>(y) * stride),
                    rowBytes);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header = "IHDR";
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string{8, 6, 0, 0, 0}; // 8 bits, RGBA, deflate, no filter choice, no interlace
    AppendPngChunk(png, header);
    AppendPngChunk(png, "IDAT" + packed);
    AppendPngChunk(png, "IEND");
    return png;
}

} // namespace win
