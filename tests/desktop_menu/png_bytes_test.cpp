// The PNG files that the desktop menu's icons are written as, made without
// an image library: every image format reader must see exactly the pixels
// that went in, transparency included.

#include "platform/png_bytes.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

struct PixelCase {
    const char* name;
    int width;
    int height;
    int padding; // bytes after each row
};

class PngBytesTest : public testing::TestWithParam<PixelCase> {};

// Every channel varies, alpha from clear to opaque through partial values.
QImage Pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y,
                                QColor((x * 37) % 256, (y * 59) % 256, (x * y * 11) % 256,
                                       (x + y * width) * 255 / std::max(1, width * height - 1)));
    return image;
}

TEST_P(PngBytesTest, ReadsBackAsThePixelsThatWentIn) {
    const PixelCase& c = GetParam();
    const QImage image = Pattern(c.width, c.height);
    // The rows as the caller has them, further apart when it pads them.
    const std::size_t stride = static_cast<std::size_t>(c.width) * 4 + c.padding;
    std::vector<unsigned char> pixels(stride * c.height, 0xAB);
    for (int y = 0; y < c.height; ++y)
        std::copy_n(image.constScanLine(y), c.width * 4, pixels.data() + stride * y);

    const std::string png = win::EncodeRgbaPng(c.width, c.height, pixels.data(), stride);
    QImage read;
    ASSERT_TRUE(read.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                  static_cast<int>(png.size()), "PNG"));
    ASSERT_EQ(read.size(), image.size());
    const QImage back = read.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(back.pixelColor(x, y), image.pixelColor(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngBytesTest,
                         testing::Values(PixelCase{"OnePixel", 1, 1, 0},
                                         PixelCase{"Icon", 32, 32, 0},
                                         PixelCase{"OddRowsPadded", 7, 3, 5},
                                         PixelCase{"Wide", 300, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngChunk, CarriesItsLengthAndChecksum) {
    std::string png;
    win::AppendPngChunk(png, "IEND");
    // The checksum of an empty IEND chunk, as every PNG file ends.
    EXPECT_EQ(png, std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
}

} // namespace
