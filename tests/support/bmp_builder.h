// Builds BMP files byte by byte, so that each test case shows the layout it exercises.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/little_endian.h"  // putU16, putU32, shared with the picture generator

struct Rgb8 {
    uint8_t r, g, b;
    bool operator==(const Rgb8 &o) const { return r == o.r && g == o.g && b == o.b; }
};

// What goes into one BMP file: its header fields, masks, palette, and pixel rows or RLE data.
struct BmpContents {
    bool fileHeader = true;
    uint32_t headerSize = 40;  // 12: core header with 16-bit sizes and 3-byte palette entries
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> headerMasks;  // stored inside a header of 52 bytes or more
    std::vector<uint32_t> extraMasks;   // stored after the header
    std::vector<Rgb8> palette;
    std::vector<std::vector<uint8_t>> rows;  // in file order; each is padded to 4 bytes
    std::vector<uint8_t> rle;                // compressed data, used instead of rows when set
    int64_t pixelOffset = -1;                // the file header's offset; -1 computes it
};

std::vector<uint8_t> buildBmp(const BmpContents &spec);
