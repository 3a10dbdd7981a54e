// The decoder on files that ImageMagick writes. Its BMP3 writer stores 8-bit palette pictures
// as RLE8 (by default when a picture needs 8 bits; asked for here, so that few colours get it too)
// and encodes the padded row, so a row's last run passes the row's end whenever the width is
// not a multiple of 4. The pictures come from pixels we know, so each file must decode to
// exactly them.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/bmp_decoder.h"
#include "tests/support/folder.h"

namespace {

const int WIDEST = 67;
const int HEIGHT = 5;

struct Color {
    uint8_t r, g, b;
};

// Twelve colours, in stripes of different lengths and a noisy row, so that the encoder
// writes runs and literals of many lengths.
Color colorAt(int x, int y)
{
    static const Color COLOURS[12] = {{0, 0, 0},     {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                                      {0, 0, 255},   {255, 255, 0},   {0, 255, 255}, {255, 0, 255},
                                      {128, 64, 32}, {32, 64, 128},   {200, 10, 90}, {90, 200, 10}};
    const int index = y == 2 ? (x * 7 + x * x) % 12 : (x / (y + 1) + y) % 12;
    return COLOURS[index];
}

std::string picturePpm(int width)
{
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(HEIGHT) + "\n255\n";
    for (int y = 0; y < HEIGHT; ++y) {  // top row first
        for (int x = 0; x < width; ++x) {
            const Color c = colorAt(x, y);
            ppm += static_cast<char>(c.r);
            ppm += static_cast<char>(c.g);
            ppm += static_cast<char>(c.b);
        }
    }
    return ppm;
}

// Whether ImageMagick's file of the picture `width` pixels wide is RLE8 and decodes to it.
::testing::AssertionResult decodesToItsPixels(const std::vector<uint8_t> &bytes, int width)
{
    if (bytes.size() < 34 || bytes[30] != 1) {
        return ::testing::AssertionFailure() << "ImageMagick wrote no RLE8 file";
    }
    char error[256] = "";
    RgbImage *image = decodeBmp(bytes.data(), bytes.size(), error, sizeof error);
    if (image == nullptr) {
        return ::testing::AssertionFailure() << "refused: " << error;
    }
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (image->width != width || image->height != HEIGHT) {
        result = ::testing::AssertionFailure() << "size " << image->width << " x " << image->height;
    }
    for (int y = 0; y < HEIGHT && result; ++y) {
        for (int x = 0; x < width && result; ++x) {
            const Color want = colorAt(x, y);
            const uint8_t *got = image->pixels + ((HEIGHT - 1 - y) * width + x) * 3;  // bottom row first
            if (got[0] != want.r || got[1] != want.g || got[2] != want.b) {
                result = ::testing::AssertionFailure()
                         << "pixel " << x << "," << y << " from the top is " << int(got[0]) << " "
                         << int(got[1]) << " " << int(got[2]) << ", written as " << int(want.r) << " "
                         << int(want.g) << " " << int(want.b);
            }
        }
    }
    freeRgbImage(image);
    return result;
}

TEST(ImageMagick, Rle8FilesOfEveryWidthDecodeToTheirPixels)
{
    const Folder folder;
    for (int width = 1; width <= WIDEST; ++width) {
        folder.write(("w" + std::to_string(width) + ".ppm").c_str(), picturePpm(width));
    }
    // One convert for them all, each picture in a palette of its own colours: +dither -colors 256
    // writes the same files as -type Palette, without the large table that it fills each time.
    const std::string convertAll =
        "cd '" + folder.path() +
        "' && set -- && for f in *.ppm; do set -- \"$@\" '(' \"$f\" +dither -colors 256 "
        "-compress RLE -write \"BMP3:${f%.ppm}.bmp\" ')'; done && convert \"$@\" null:";
    ASSERT_EQ(std::system(convertAll.c_str()), 0) << "ImageMagick's convert failed: " << convertAll;

    for (int width = 1; width <= WIDEST; ++width) {
        const std::vector<uint8_t> bytes = readFile(folder.path() + "/w" + std::to_string(width) + ".bmp");
        EXPECT_TRUE(decodesToItsPixels(bytes, width)) << "width " << width;
    }
}

}  // namespace
