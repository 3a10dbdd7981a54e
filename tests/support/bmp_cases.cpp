#include "bmp_cases.h"

#include <utility>

namespace {

const int W = BMP_CASE_WIDTH;
const int H = BMP_CASE_HEIGHT;

// Palette colour i: distinct for all 256 indices.
Rgb8 pal(int i)
{
    return Rgb8{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 7) & 0xFF)};
}

std::vector<Rgb8> palette(int count)
{
    std::vector<Rgb8> colours;
    for (int i = 0; i < count; ++i) {
        colours.push_back(pal(i));
    }
    return colours;
}

const Rgb8 BLACK = {0, 0, 0};

std::vector<Rgb8> BLACKS(size_t count)
{
    return std::vector<Rgb8>(count, BLACK);
}

std::vector<Rgb8> operator+(std::vector<Rgb8> a, const std::vector<Rgb8> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A palette picture: bottom row indices `bottom`, top row `top`.
std::vector<Rgb8> indexed(std::vector<int> bottom, std::vector<int> top)
{
    std::vector<Rgb8> pixels;
    for (int i : bottom) {
        pixels.push_back(pal(i));
    }
    for (int i : top) {
        pixels.push_back(pal(i));
    }
    return pixels;
}

// A 3 x 2 palette picture of `bitCount` bits a pixel with a full palette, its rows in file
// order.
BmpContents paletteSpec(uint16_t bitCount, std::vector<std::vector<uint8_t>> rows)
{
    BmpContents s;
    s.width = W;
    s.height = H;
    s.bitCount = bitCount;
    s.palette = palette(1 << bitCount);
    s.rows = std::move(rows);
    return s;
}

BmpContents pal8Spec()
{
    return paletteSpec(8, {{200, 0, 7}, {1, 2, 3}});
}

// The 8-bit picture, RLE8-compressed as `codes`.
BmpContents rle8Spec(std::vector<uint8_t> codes)
{
    BmpContents s = pal8Spec();
    s.compression = 1;
    s.rle = std::move(codes);
    return s;
}

// A 4-bit picture `width` pixels wide, RLE4-compressed as `codes`.
BmpContents rle4Spec(std::vector<uint8_t> codes, int32_t width = W)
{
    BmpContents s = paletteSpec(4, {});
    s.width = width;
    s.compression = 2;
    s.rle = std::move(codes);
    return s;
}

// `base` with `change` made to it, so that each case starts from a picture of its own and
// changing one case cannot change another.
template <typename Change>
BmpContents with(BmpContents base, Change change)
{
    change(base);
    return base;
}

// The 24-bit picture used by the direct-colour cases, bottom row first.
const std::vector<Rgb8> DIRECT = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                                  {255, 255, 255}, {0, 0, 0},   {18, 52, 86}};

std::vector<uint8_t> bgrRow(const Rgb8 *pixels)
{
    std::vector<uint8_t> row;
    for (int x = 0; x < W; ++x) {
        row.push_back(pixels[x].b);
        row.push_back(pixels[x].g);
        row.push_back(pixels[x].r);
    }
    return row;
}

BmpContents rgb24Spec()
{
    BmpContents s;
    s.width = W;
    s.height = H;
    s.rows = {bgrRow(&DIRECT[0]), bgrRow(&DIRECT[W])};
    return s;
}

std::vector<uint8_t> u16Row(std::vector<uint32_t> values)
{
    std::vector<uint8_t> row;
    for (uint32_t v : values) {
        putU16(row, v);
    }
    return row;
}

std::vector<uint8_t> u32Row(std::vector<uint32_t> values)
{
    std::vector<uint8_t> row;
    for (uint32_t v : values) {
        putU32(row, v);
    }
    return row;
}

// Full, half and lowest channel values and what they scale to: 5 bits each, or 5-6-5.
const std::vector<Rgb8> SCALED555 = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                                     {132, 132, 132}, {0, 0, 0},   {8, 8, 8}};
const std::vector<Rgb8> SCALED565 = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                                     {132, 130, 132}, {0, 0, 0},   {8, 4, 8}};

// A 3 x 2 picture of 16 or 32 bits a pixel, its rows in file order.
BmpContents directSpec(uint16_t bitCount, std::vector<std::vector<uint8_t>> rows)
{
    BmpContents s;
    s.width = W;
    s.height = H;
    s.bitCount = bitCount;
    s.rows = std::move(rows);
    return s;
}

// The 32-bit cases' masks and rows: red in the lowest byte, alpha in the highest.
const std::vector<uint32_t> RGBA_MASKS = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
BmpContents rgba32Spec()
{
    return directSpec(32, {u32Row({0xFF, 0xFF00, 0xFF0000}), u32Row({0xFFFFFF, 0xFF000000, 0x563412})});
}

}  // namespace

std::vector<DecodeCase> decodeCases()
{
    const std::vector<Rgb8> PAL8 = indexed({200, 0, 7}, {1, 2, 3});
    std::vector<DecodeCase> cases = {
        {"Pal1", buildBmp(paletteSpec(1, {{0xA0}, {0x60}})), indexed({1, 0, 1}, {0, 1, 1})},
        {"Pal2", buildBmp(paletteSpec(2, {{0xC8}, {0x6C}})), indexed({3, 0, 2}, {1, 2, 3})},
        {"Pal4", buildBmp(paletteSpec(4, {{0xF0, 0x70}, {0x12, 0x30}})), indexed({15, 0, 7}, {1, 2, 3})},
        {"Pal8", buildBmp(pal8Spec()), PAL8},
        {"Pal8ShortPaletteReadsBlackPastIt",
         buildBmp(with(pal8Spec(),
                       [](BmpContents &s) {
                           s.colorsUsed = 4;  // indices 200 and 7 lie past the palette
                           s.palette = palette(4);
                       })),
         {BLACK, pal(0), BLACK, pal(1), pal(2), pal(3)}},
        {"Pal8OversizedPalette",
         buildBmp(with(pal8Spec(),
                       [](BmpContents &s) {
                           s.colorsUsed = 300;  // more than 8 bits can index: the first 256 are the palette
                           s.palette = palette(300);
                       })),
         PAL8},
        {"Pal8WithoutFileHeader", buildBmp(with(pal8Spec(), [](BmpContents &s) { s.fileHeader = false; })),
         PAL8},
        {"Pal8CoreHeader", buildBmp(with(pal8Spec(), [](BmpContents &s) { s.headerSize = 12; })), PAL8},
        {"Pal8CoreHeaderShortPalette",
         buildBmp(with(pal8Spec(),
                       [](BmpContents &s) {
                           s.headerSize = 12;
                           s.palette = palette(16);  // the file header's offset shows the palette is short
                       })),
         {BLACK, pal(0), pal(7), pal(1), pal(2), pal(3)}},
        {"Pal8TopDown",
         buildBmp(with(pal8Spec(),
                       [](BmpContents &s) {
                           s.height = -H;  // top row first
                           s.rows = {{1, 2, 3}, {200, 0, 7}};
                       })),
         PAL8},

        {"Rgb24", buildBmp(rgb24Spec()), DIRECT},
        {"Rgb24WithUnusedPaletteWithoutFileHeader",
         buildBmp(with(rgb24Spec(),
                       [](BmpContents &s) {
                           s.fileHeader = false;
                           s.colorsUsed =
                               2;  // a palette a direct-colour picture does not use, but the pixels follow
                           s.palette = palette(2);
                       })),
         DIRECT},
        {"Rgb24TopDown",
         buildBmp(with(rgb24Spec(),
                       [](BmpContents &s) {
                           s.height = -H;
                           s.rows = {bgrRow(&DIRECT[W]), bgrRow(&DIRECT[0])};
                       })),
         DIRECT},

        {"Rgb16Default555",  // 5-5-5 without masks
         buildBmp(directSpec(16, {u16Row({0x7C00, 0x03E0, 0x001F}), u16Row({0x4210, 0x0000, 0x0421})})),
         SCALED555},
        {"Rgb16BitFields565",
         buildBmp(with(directSpec(16, {u16Row({0xF800, 0x07E0, 0x001F}), u16Row({0x8410, 0x0000, 0x0821})}),
                       [](BmpContents &s) {
                           s.compression = 3;
                           s.extraMasks = {0xF800, 0x07E0, 0x001F};  // 5-6-5, after a 40-byte header
                       })),
         SCALED565},
        {"Rgb16BitFields565InHeader",
         buildBmp(with(directSpec(16, {u16Row({0xF800, 0x07E0, 0x001F}), u16Row({0x8410, 0x0000, 0x0821})}),
                       [](BmpContents &s) {
                           s.compression = 3;
                           s.headerSize = 56;
                           s.headerMasks = {0xF800, 0x07E0, 0x001F, 0};
                       })),
         SCALED565},

        {"Rgb32Default",
         buildBmp(directSpec(
             32, {u32Row({0xFF0000, 0x00FF00, 0x0000FF}), u32Row({0xFFFFFFFF, 0xFF000000, 0x123456})})),
         DIRECT},
        {"Rgb32BitFieldsV4",
         buildBmp(with(rgba32Spec(),
                       [](BmpContents &s) {
                           s.compression = 3;
                           s.headerSize = 108;
                           s.headerMasks = RGBA_MASKS;
                       })),
         DIRECT},
        {"Rgb32AlphaBitFields",
         buildBmp(with(rgba32Spec(),
                       [](BmpContents &s) {
                           s.compression = 6;  // alpha bit fields: four masks after the header
                           s.extraMasks = RGBA_MASKS;
                       })),
         DIRECT},
        {"Rgb32AlphaBitFieldsWithoutFileHeader",
         buildBmp(with(rgba32Spec(),
                       [](BmpContents &s) {
                           s.fileHeader = false;  // nothing says where the pixels start: after the four masks
                           s.compression = 6;
                           s.extraMasks = RGBA_MASKS;
                       })),
         DIRECT},
        {"Rgb32TenBitFields",
         buildBmp(with(directSpec(32, {u32Row({0x3FF00000, 0x000FFC00, 0x000003FF}),
                                       u32Row({0x3FFFFFFF, 0, 0x04834568})}),
                       [](BmpContents &s) {
                           s.compression = 3;
                           s.extraMasks = {0x3FF00000, 0x000FFC00, 0x000003FF};  // 10-10-10
                       })),
         {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}, {18, 52, 90}}},

        // RLE8: a run, an odd literal with its pad byte, end of line, a delta, end of bitmap.
        {"Rle8RunsLiteralsEndOfLine",
         buildBmp(rle8Spec({2, 9, 0, 0, 0, 3, 4, 5, 6, 0, 0, 1})),
         {pal(9), pal(9), BLACK, pal(4), pal(5), pal(6)}},
        {"Rle8Delta",
         buildBmp(rle8Spec({1, 9, 0, 2, 1, 1, 1, 8, 0, 1})),  // skipped pixels stay black
         {pal(9), BLACK, BLACK, BLACK, BLACK, pal(8)}},
        {"Rle8CutOff",
         buildBmp(rle8Spec({3, 9, 0, 0, 2, 8})),  // cut off: no end of bitmap, the rest stays black
         {pal(9), pal(9), pal(9), pal(8), pal(8), BLACK}},
        {"Rle4RunsLiterals",  // a run alternates its two nibbles
         buildBmp(rle4Spec({3, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1})), indexed({1, 2, 1}, {4, 5, 6})},
        {"Rle4Delta",
         buildBmp(rle4Spec({0, 2, 2, 1, 1, 0x70, 0, 1})),
         {BLACK, BLACK, BLACK, BLACK, BLACK, pal(7)}},

        // What falls outside the picture is dropped, and decoding goes on at the next code. The
        // row above starts with a delta, so that a pixel wrongly wrapped into it would show.
        {"Rle8RunClippedAtTheRowEnd",  // the run's fourth pixel and the next run pass the row
         buildBmp(rle8Spec({4, 1, 1, 2, 0, 0, 0, 2, 1, 0, 1, 3, 0, 1})),
         indexed({1, 1, 1}, {}) + BLACKS(1) + indexed({3}, {}) + BLACKS(1)},
        {"Rle8LiteralClippedAtTheRowEnd",  // a literal's last pixel passes the row
         buildBmp(rle8Spec({1, 1, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 0, 1, 4, 0, 1})),
         indexed({1, 1, 2}, {}) + BLACKS(1) + indexed({4}, {}) + BLACKS(1)},
        {"Rle8DeltaPastTheRowEnd", buildBmp(rle8Spec({0, 2, 4, 0, 1, 5, 0, 0, 1, 6, 0, 1})),
         BLACKS(3) + indexed({6}, {}) + BLACKS(2)},
        {"Rle8DeltaPastTheTop", buildBmp(rle8Spec({1, 7, 0, 2, 0, 3, 1, 8, 0, 1})),
         indexed({7}, {}) + BLACKS(5)},
        {"Rle8RowsPastTheTop", buildBmp(rle8Spec({1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 1})),  // a third row
         indexed({1}, {}) + BLACKS(2) + indexed({2}, {}) + BLACKS(2)},
        {"Rle4ClippedAtTheRowEnd",  // a run and a literal pass the row
         buildBmp(rle4Spec({5, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1})), indexed({1, 2, 1}, {3, 4, 5})},

        // Literals of an odd number of bytes are padded to a 16-bit boundary, whatever their
        // number of pixels: 7 pixels take 4 bytes and no pad, 6 pixels 3 bytes and a pad.
        {"Rle4LiteralPadding",
         buildBmp(
             rle4Spec({0, 7, 0x12, 0x34, 0x56, 0x70, 0, 0, 0, 6, 0x9A, 0xBC, 0xDE, 0, 1, 0xF0, 0, 1}, 7)),
         indexed({1, 2, 3, 4, 5, 6, 7}, {9, 10, 11, 12, 13, 14, 15}), 7, 2},
    };

    // Every header size the decoder knows, each with the 8-bit picture.
    for (const uint32_t size : {16u, 20u, 36u, 64u}) {
        cases.push_back({"Pal8Os2Header" + std::to_string(size),
                         buildBmp(with(pal8Spec(), [size](BmpContents &s) { s.headerSize = size; })), PAL8});
    }
    for (const uint32_t size : {52u, 56u, 108u, 124u}) {
        cases.push_back({"Pal8Header" + std::to_string(size),
                         buildBmp(with(pal8Spec(), [size](BmpContents &s) { s.headerSize = size; })), PAL8});
    }

    std::vector<uint8_t> gap = buildBmp(rgb24Spec());
    gap.insert(gap.begin() + 54, 10, 0xEE);  // ten bytes between the header and the pixels
    gap[10] = 54 + 10;
    cases.push_back({"Rgb24GapBeforePixels", gap, DIRECT});
    return cases;
}

std::vector<uint8_t> withU32(std::vector<uint8_t> bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i) {
        bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
    }
    return bytes;
}

namespace {

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Offsets of the other header fields in a file that has the file header.
const size_t OFF_BITS = BMP_OFF_BITS;
const size_t HEADER_SIZE = BMP_HEADER_SIZE;
const size_t WIDTH = 18;
const size_t HEIGHT = 22;
const size_t PLANES = 26;
const size_t BIT_COUNT = 28;
const size_t COMPRESSION = 30;
const size_t COLORS_USED = 46;

}  // namespace

std::vector<uint8_t> rgb24Picture()
{
    return buildBmp(rgb24Spec());
}

std::vector<RefusalCase> refusalCases()
{
    const std::vector<uint8_t> rgb = buildBmp(rgb24Spec());
    const std::vector<uint8_t> pal8 = buildBmp(pal8Spec());
    const std::vector<uint8_t> pal8WithoutFileHeader =
        buildBmp(with(pal8Spec(), [](BmpContents &s) { s.fileHeader = false; }));
    std::vector<uint8_t> bitCount16 = withU32(rgb, BIT_COUNT, 16);
    bitCount16[BIT_COUNT + 2] = bitCount16[BIT_COUNT + 3] = 0;
    auto withU16 = [](std::vector<uint8_t> bytes, size_t at, uint16_t value) {
        bytes[at] = static_cast<uint8_t>(value);
        bytes[at + 1] = static_cast<uint8_t>(value >> 8);
        return bytes;
    };

    return {
        {"Empty", {}, "Unknown DIB file format: file of 0 bytes is too short."},
        {"OneByte", {'B'}, "Unknown DIB file format: file of 1 byte is too short."},
        {"OnlyTheMagic", {'B', 'M'}, "Unknown DIB file format: file of 2 bytes is too short."},
        {"FileHeaderOnly", cut(rgb, 14), "Unknown DIB file format: file of 14 bytes is too short."},
        {"HeaderSize1000", withU32(rgb, HEADER_SIZE, 1000), "Unknown DIB file format: header size 1000."},
        {"HeaderSize0", withU32(rgb, HEADER_SIZE, 0), "Unknown DIB file format: header size 0."},
        {"HeaderCutOff", cut(rgb, 30),
         "Image file conversion error: the 40-byte header is cut off after 16 bytes."},
        {"WidthZero", withU32(rgb, WIDTH, 0), "Image file conversion error: invalid size 0 x 2."},
        {"WidthNegative", withU32(rgb, WIDTH, static_cast<uint32_t>(-5)),
         "Image file conversion error: invalid size -5 x 2."},
        {"HeightZero", withU32(rgb, HEIGHT, 0), "Image file conversion error: invalid size 3 x 0."},
        {"WidthPastTheCap", withU32(rgb, WIDTH, 16385),
         "Image file conversion error: 16385 x 2 pixels is over the limit of 16384 pixels a side."},
        {"HugeBothWays", withU32(withU32(rgb, WIDTH, 0x7FFFFFFF), HEIGHT, 0x7FFFFFFF),
         "Image file conversion error: 2147483647 x 2147483647 pixels is over the limit of 16384 pixels a side."},
        {"HeightMostNegative", withU32(rgb, HEIGHT, 0x80000000),
         "Image file conversion error: 3 x 2147483648 pixels is over the limit of 16384 pixels a side."},
        {"TotalPastTheCap", withU32(withU32(rgb, WIDTH, 16384), HEIGHT, 16384),
         "Image file conversion error: 16384 x 16384 pixels is over the limit of 67108864 pixels in all."},
        {"BitCount7", withU16(rgb, BIT_COUNT, 7), "Image file conversion error: unsupported bit count 7."},
        {"BitCount64", withU16(rgb, BIT_COUNT, 64), "Image file conversion error: unsupported bit count 64."},
        {"TwoPlanes", withU16(rgb, PLANES, 2), "Unknown DIB file format: 2 colour planes, expected 1."},
        {"Jpeg", withU32(rgb, COMPRESSION, 4),
         "Image file conversion error: unsupported compression 4 (embedded JPEG)."},
        {"Png", withU32(rgb, COMPRESSION, 5),
         "Image file conversion error: unsupported compression 5 (embedded PNG)."},
        {"BitFieldsAt24Bits", withU32(rgb, COMPRESSION, 3),
         "Image file conversion error: bit fields with bit count 24."},
        {"MasksCutOff", cut(withU32(bitCount16, COMPRESSION, 3), 14 + 40 + 6),
         "Image file conversion error: the colour masks are cut off."},
        {"OffsetPastTheEnd", withU32(rgb, OFF_BITS, static_cast<uint32_t>(rgb.size())),
         "Image file conversion error: pixel data offset 78 is past the end of the 78-byte file."},
        {"OffsetHuge", withU32(rgb, OFF_BITS, 0xFFFFFFFF),
         "Image file conversion error: pixel data offset 4294967295 is past the end of the 78-byte file."},
        {"NoPixelsAfterThePalette", cut(pal8WithoutFileHeader, 40 + 256 * 4),
         "Image file conversion error: the pixel data, computed to start at byte 1064 after the header and palette, is past the end of the 1064-byte file."},
        {"PixelsCutOff", cut(rgb, rgb.size() - 4),
         "Image file conversion error: pixel data is cut off: 21 bytes needed, 20 present."},
        {"PaletteCutOff", cut(pal8, 14 + 40 + 100),
         "Image file conversion error: the palette of 256 colours runs past the end of the file."},
        {"OneColorPaletteCutOff", cut(withU32(pal8, COLORS_USED, 1), 14 + 40 + 2),
         "Image file conversion error: the palette of 1 colour runs past the end of the file."},
        {"HugeColorsUsedCutOff", cut(withU32(pal8, COLORS_USED, 0xFFFFFFFF), 100),
         "Image file conversion error: the palette of 256 colours runs past the end of the file."},
        {"Rle8AtBitCount24", withU32(rgb, COMPRESSION, 1),
         "Image file conversion error: RLE8 compression with bit count 24."},
        {"Rle4AtBitCount8", withU32(pal8, COMPRESSION, 2),
         "Image file conversion error: RLE4 compression with bit count 8."},
        {"RleTopDown", withU32(buildBmp(rle8Spec({0, 1})), HEIGHT, static_cast<uint32_t>(-2)),
         "Image file conversion error: RLE8 compressed rows cannot be top-down."},
    };
}
