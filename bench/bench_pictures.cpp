/*
 * Makes the bitmaps from arithmetic on pixel coordinates, so each run times the same picture data.
 * Every encoding fills a BmpContents, as rows or as run-length codes, and buildBmp turns it into
 * file bytes. The run-length picture starts as a copy of the palette one to share its colours.
 */
#include "bench_pictures.h"

#include "tests/support/bmp_builder.h"

namespace {

uint8_t shade(int x, int y)
{
    // The cast keeps the low eight bits: x = 100, y = 10 gives 730 ^ 25 = 707, stored as 195.
    return static_cast<uint8_t>((x * 7 + y * 3) ^ (x >> 2));
}

BmpContents square(uint16_t bitCount)
{
    BmpContents spec;
    spec.width = BENCH_SIDE;
    spec.height = BENCH_SIDE;
    spec.bitCount = bitCount;
    return spec;
}

}  // namespace

std::vector<BenchPicture> benchPictures()
{
    std::vector<BenchPicture> pictures;

    BmpContents rgb24 = square(24);
    for (int y = 0; y < BENCH_SIDE; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < BENCH_SIDE; ++x) {
            row.push_back(shade(x, y));
            row.push_back(static_cast<uint8_t>(y));
            row.push_back(static_cast<uint8_t>(x));
        }
        rgb24.rows.push_back(row);
    }
    pictures.push_back({"rgb24", buildBmp(rgb24)});

    BmpContents pal8 = square(8);
    for (int i = 0; i < 256; ++i) {
        pal8.palette.push_back(
            Rgb8{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3)});
    }
    for (int y = 0; y < BENCH_SIDE; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < BENCH_SIDE; ++x) {
            row.push_back(shade(x, y));
        }
        pal8.rows.push_back(row);
    }
    pictures.push_back({"pal8", buildBmp(pal8)});

    // RLE8: runs of 16 pixels, with a literal of 6 at the start of every row.
    BmpContents rle8 = pal8;
    rle8.rows.clear();
    rle8.compression = 1;
    for (int y = 0; y < BENCH_SIDE; ++y) {
        // 0, 6 opens a literal of six palette indices; six is even, so no padding byte follows.
        rle8.rle.insert(rle8.rle.end(), {0, 6, 1, 2, 3, 4, 5, 6});
        // Runs start at x = 6 and 63 of them reach 1014. The closing run of 10 fills the row to
        // exactly 1024, and 0, 0 ends the line.
        for (int x = 6; x + 16 <= BENCH_SIDE - 10; x += 16) {
            rle8.rle.push_back(16);
            rle8.rle.push_back(shade(x, y));
        }
        rle8.rle.insert(rle8.rle.end(), {10, 200, 0, 0});
    }
    // 0, 1 marks the end of the bitmap.
    rle8.rle.insert(rle8.rle.end(), {0, 1});
    pictures.push_back({"rle8", buildBmp(rle8)});

    BmpContents rgb32 = square(32);
    rgb32.compression = 3;
    // Red is the third byte of each little-endian pixel, so the rows below are in blue, green,
    // red, unused order.
    rgb32.extraMasks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    for (int y = 0; y < BENCH_SIDE; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < BENCH_SIDE; ++x) {
            row.insert(row.end(), {shade(x, y), static_cast<uint8_t>(y), static_cast<uint8_t>(x), 0});
        }
        rgb32.rows.push_back(row);
    }
    pictures.push_back({"rgb32-bitfields", buildBmp(rgb32)});
    return pictures;
}
