#include "bmp_cases.h"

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

BmpContents pal8Spec()
{
    BmpContents s;
    s.width = W;
    s.height = H;
    s.bitCount = 8;
    s.palette = palette(256);
    s.rows = {{200, 0, 7}, {1, 2, 3}};
    return s;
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

}  // namespace

std::vector<DecodeCase> decodeCases()
{
    std::vector<DecodeCase> cases;

    BmpContents s;
    s.width = W;
    s.height = H;
    s.bitCount = 1;
    s.palette = palette(2);
    s.rows = {{0xA0}, {0x60}};  // 1 0 1, then 0 1 1
    cases.push_back({"Pal1", buildBmp(s), indexed({1, 0, 1}, {0, 1, 1})});

    s.bitCount = 2;
    s.palette = palette(4);
    s.rows = {{0xC8}, {0x6C}};  // 3 0 2, then 1 2 3
    cases.push_back({"Pal2", buildBmp(s), indexed({3, 0, 2}, {1, 2, 3})});

    s.bitCount = 4;
    s.palette = palette(16);
    s.rows = {{0xF0, 0x70}, {0x12, 0x30}};  // 15 0 7, then 1 2 3
    cases.push_back({"Pal4", buildBmp(s), indexed({15, 0, 7}, {1, 2, 3})});

    cases.push_back({"Pal8", buildBmp(pal8Spec()), indexed({200, 0, 7}, {1, 2, 3})});

    s = pal8Spec();
    s.colorsUsed = 4;  // indices 200 and 7 lie past the palette
    s.palette = palette(4);
    cases.push_back(
        {"Pal8ShortPaletteReadsBlackPastIt", buildBmp(s), {BLACK, pal(0), BLACK, pal(1), pal(2), pal(3)}});

    s = pal8Spec();
    s.colorsUsed = 300;  // more than 8 bits can index: the first 256 are the palette
    s.palette = palette(300);
    cases.push_back({"Pal8OversizedPalette", buildBmp(s), indexed({200, 0, 7}, {1, 2, 3})});

    s = pal8Spec();
    s.fileHeader = false;
    cases.push_back({"Pal8WithoutFileHeader", buildBmp(s), indexed({200, 0, 7}, {1, 2, 3})});

    s = pal8Spec();
    s.headerSize = 12;
    cases.push_back({"Pal8CoreHeader", buildBmp(s), indexed({200, 0, 7}, {1, 2, 3})});

    s = pal8Spec();
    s.headerSize = 12;
    s.palette = palette(16);  // the file header's offset shows the palette is short
    cases.push_back(
        {"Pal8CoreHeaderShortPalette", buildBmp(s), {BLACK, pal(0), pal(7), pal(1), pal(2), pal(3)}});

    for (const uint32_t size : {16u, 20u, 36u, 64u}) {
        s = pal8Spec();
        s.headerSize = size;
        cases.push_back(
            {"Pal8Os2Header" + std::to_string(size), buildBmp(s), indexed({200, 0, 7}, {1, 2, 3})});
    }

    for (const uint32_t size : {52u, 56u, 108u, 124u}) {
        s = pal8Spec();
        s.headerSize = size;
        cases.push_back({"Pal8Header" + std::to_string(size), buildBmp(s), indexed({200, 0, 7}, {1, 2, 3})});
    }

    s = pal8Spec();
    s.height = -H;  // top row first
    s.rows = {{1, 2, 3}, {200, 0, 7}};
    cases.push_back({"Pal8TopDown", buildBmp(s), indexed({200, 0, 7}, {1, 2, 3})});

    cases.push_back({"Rgb24", buildBmp(rgb24Spec()), DIRECT});

    s = rgb24Spec();
    s.fileHeader = false;
    s.colorsUsed = 2;  // a palette a direct-colour picture does not use, but the pixels follow
    s.palette = palette(2);
    cases.push_back({"Rgb24WithUnusedPaletteWithoutFileHeader", buildBmp(s), DIRECT});

    s = rgb24Spec();
    s.height = -H;
    s.rows = {bgrRow(&DIRECT[W]), bgrRow(&DIRECT[0])};
    cases.push_back({"Rgb24TopDown", buildBmp(s), DIRECT});

    std::vector<uint8_t> gap = buildBmp(rgb24Spec());
    gap.insert(gap.begin() + 54, 10, 0xEE);  // ten bytes between the header and the pixels
    gap[10] = 54 + 10;
    cases.push_back({"Rgb24GapBeforePixels", gap, DIRECT});

    s = BmpContents();
    s.width = W;
    s.height = H;
    s.bitCount = 16;  // 5-5-5 without masks
    s.rows = {u16Row({0x7C00, 0x03E0, 0x001F}), u16Row({0x4210, 0x0000, 0x0421})};
    cases.push_back({"Rgb16Default555", buildBmp(s), SCALED555});

    s.compression = 3;
    s.extraMasks = {0xF800, 0x07E0, 0x001F};  // 5-6-5, after a 40-byte header
    s.rows = {u16Row({0xF800, 0x07E0, 0x001F}), u16Row({0x8410, 0x0000, 0x0821})};
    cases.push_back({"Rgb16BitFields565", buildBmp(s), SCALED565});

    s.extraMasks.clear();
    s.headerSize = 56;
    s.headerMasks = {0xF800, 0x07E0, 0x001F, 0};
    cases.push_back({"Rgb16BitFields565InHeader", buildBmp(s), SCALED565});

    s = BmpContents();
    s.width = W;
    s.height = H;
    s.bitCount = 32;
    s.rows = {u32Row({0xFF0000, 0x00FF00, 0x0000FF}), u32Row({0xFFFFFFFF, 0xFF000000, 0x123456})};
    cases.push_back({"Rgb32Default", buildBmp(s), DIRECT});

    s.compression = 3;
    s.headerSize = 108;
    s.headerMasks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    s.rows = {u32Row({0xFF, 0xFF00, 0xFF0000}), u32Row({0xFFFFFF, 0xFF000000, 0x563412})};
    cases.push_back({"Rgb32BitFieldsV4", buildBmp(s), DIRECT});

    s.headerSize = 40;
    s.headerMasks.clear();
    s.compression = 6;  // alpha bit fields: four masks after the header
    s.extraMasks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    cases.push_back({"Rgb32AlphaBitFields", buildBmp(s), DIRECT});
    BmpContents bare = s;
    bare.fileHeader = false;  // nothing says where the pixels start: after the four masks
    cases.push_back({"Rgb32AlphaBitFieldsWithoutFileHeader", buildBmp(bare), DIRECT});

    s.compression = 3;
    s.extraMasks = {0x3FF00000, 0x000FFC00, 0x000003FF};  // 10-10-10
    s.rows = {u32Row({0x3FF00000, 0x000FFC00, 0x000003FF}), u32Row({0x3FFFFFFF, 0, 0x04834568})};
    cases.push_back({"Rgb32TenBitFields",
                     buildBmp(s),
                     {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}, {18, 52, 90}}});

    // RLE8: a run, an odd literal with its pad byte, end of line, a delta, end of bitmap.
    s = pal8Spec();
    s.compression = 1;
    s.rle = {2, 9, 0, 0, 0, 3, 4, 5, 6, 0, 0, 1};
    cases.push_back(
        {"Rle8RunsLiteralsEndOfLine", buildBmp(s), {pal(9), pal(9), BLACK, pal(4), pal(5), pal(6)}});
    s.rle = {1, 9, 0, 2, 1, 1, 1, 8, 0, 1};  // skipped pixels stay black
    cases.push_back({"Rle8Delta", buildBmp(s), {pal(9), BLACK, BLACK, BLACK, BLACK, pal(8)}});
    s.rle = {3, 9, 0, 0, 2, 8};  // cut off: no end of bitmap, the rest stays black
    cases.push_back({"Rle8CutOff", buildBmp(s), {pal(9), pal(9), pal(9), pal(8), pal(8), BLACK}});

    s.bitCount = 4;
    s.compression = 2;
    s.palette = palette(16);
    s.rle = {3, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1};  // a run alternates its two nibbles
    cases.push_back({"Rle4RunsLiterals", buildBmp(s), indexed({1, 2, 1}, {4, 5, 6})});
    s.rle = {0, 2, 2, 1, 1, 0x70, 0, 1};
    cases.push_back({"Rle4Delta", buildBmp(s), {BLACK, BLACK, BLACK, BLACK, BLACK, pal(7)}});

    // What falls outside the picture is dropped, and decoding goes on at the next code.
    s = pal8Spec();
    s.compression = 1;
    // The row above starts with a delta, so that a pixel wrongly wrapped into it would show.
    s.rle = {4, 1, 1, 2, 0, 0, 0,
             2, 1, 0, 1, 3, 0, 1};  // the run's fourth pixel and the next run pass the row
    cases.push_back({"Rle8RunClippedAtTheRowEnd", buildBmp(s),
                     indexed({1, 1, 1}, {}) + BLACKS(1) + indexed({3}, {}) + BLACKS(1)});
    s.rle = {1, 1, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 0, 1, 4, 0, 1};  // a literal's last pixel passes the row
    cases.push_back({"Rle8LiteralClippedAtTheRowEnd", buildBmp(s),
                     indexed({1, 1, 2}, {}) + BLACKS(1) + indexed({4}, {}) + BLACKS(1)});
    s.rle = {0, 2, 4, 0, 1, 5, 0, 0, 1, 6, 0, 1};  // a delta past the row's end
    cases.push_back({"Rle8DeltaPastTheRowEnd", buildBmp(s), BLACKS(3) + indexed({6}, {}) + BLACKS(2)});
    s.rle = {1, 7, 0, 2, 0, 3, 1, 8, 0, 1};  // a delta past the top row
    cases.push_back({"Rle8DeltaPastTheTop", buildBmp(s), indexed({7}, {}) + BLACKS(5)});
    s.rle = {1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 1};  // a third row
    cases.push_back(
        {"Rle8RowsPastTheTop", buildBmp(s), indexed({1}, {}) + BLACKS(2) + indexed({2}, {}) + BLACKS(2)});

    s.bitCount = 4;
    s.compression = 2;
    s.palette = palette(16);
    s.rle = {5, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1};  // a run and a literal pass the row
    cases.push_back({"Rle4ClippedAtTheRowEnd", buildBmp(s), indexed({1, 2, 1}, {3, 4, 5})});

    // Literals of an odd number of bytes are padded to a 16-bit boundary, whatever their
    // number of pixels: 7 pixels take 4 bytes and no pad, 6 pixels 3 bytes and a pad.
    s.width = 7;
    s.rle = {0, 7, 0x12, 0x34, 0x56, 0x70, 0, 0, 0, 6, 0x9A, 0xBC, 0xDE, 0, 1, 0xF0, 0, 1};
    cases.push_back({"Rle4LiteralPadding", buildBmp(s),
                     indexed({1, 2, 3, 4, 5, 6, 7}, {9, 10, 11, 12, 13, 14, 15}), 7, 2});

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
    BmpContents spec = pal8Spec();
    spec.fileHeader = false;
    const std::vector<uint8_t> pal8WithoutFileHeader = buildBmp(spec);
    BmpContents rle = pal8Spec();
    rle.compression = 1;
    auto rle8 = [&rle](std::vector<uint8_t> data) {
        rle.rle = data;
        return buildBmp(rle);
    };
    std::vector<uint8_t> bitCount16 = withU32(rgb, BIT_COUNT, 16);
    bitCount16[BIT_COUNT + 2] = bitCount16[BIT_COUNT + 3] = 0;
    auto withU16 = [](std::vector<uint8_t> bytes, size_t at, uint16_t value) {
        bytes[at] = static_cast<uint8_t>(value);
        bytes[at + 1] = static_cast<uint8_t>(value >> 8);
        return bytes;
    };

    return {
        {"Empty", {}, "file of 0 bytes is too short"},
        {"OneByte", {'B'}, "file of 1 byte is too short"},
        {"OnlyTheMagic", {'B', 'M'}, "too short"},
        {"FileHeaderOnly", cut(rgb, 14), "too short"},
        {"HeaderSize1000", withU32(rgb, HEADER_SIZE, 1000), "Unknown DIB file format: header size 1000."},
        {"HeaderSize0", withU32(rgb, HEADER_SIZE, 0), "header size 0"},
        {"HeaderCutOff", cut(rgb, 30), "the 40-byte header is cut off after 16 bytes."},
        {"WidthZero", withU32(rgb, WIDTH, 0), "invalid size 0 x 2"},
        {"WidthNegative", withU32(rgb, WIDTH, static_cast<uint32_t>(-5)), "invalid size -5 x 2"},
        {"HeightZero", withU32(rgb, HEIGHT, 0), "invalid size 3 x 0"},
        {"WidthPastTheCap", withU32(rgb, WIDTH, 16385),
         "16385 x 2 pixels is over the limit of 16384 pixels a side."},
        {"HugeBothWays", withU32(withU32(rgb, WIDTH, 0x7FFFFFFF), HEIGHT, 0x7FFFFFFF), "pixels a side"},
        {"HeightMostNegative", withU32(rgb, HEIGHT, 0x80000000), "3 x 2147483648 pixels is over the limit"},
        {"TotalPastTheCap", withU32(withU32(rgb, WIDTH, 16384), HEIGHT, 16384),
         "16384 x 16384 pixels is over the limit of 67108864 pixels in all."},
        {"BitCount7", withU16(rgb, BIT_COUNT, 7), "unsupported bit count 7"},
        {"BitCount64", withU16(rgb, BIT_COUNT, 64), "unsupported bit count 64"},
        {"TwoPlanes", withU16(rgb, PLANES, 2), "2 colour planes"},
        {"Jpeg", withU32(rgb, COMPRESSION, 4), "unsupported compression 4"},
        {"Png", withU32(rgb, COMPRESSION, 5), "unsupported compression 5"},
        {"BitFieldsAt24Bits", withU32(rgb, COMPRESSION, 3), "bit fields with bit count 24"},
        {"MasksCutOff", cut(withU32(bitCount16, COMPRESSION, 3), 14 + 40 + 6), "masks are cut off"},
        {"OffsetPastTheEnd", withU32(rgb, OFF_BITS, static_cast<uint32_t>(rgb.size())), "past the end"},
        {"OffsetHuge", withU32(rgb, OFF_BITS, 0xFFFFFFFF), "pixel data offset 4294967295 is past the end"},
        {"NoPixelsAfterThePalette", cut(pal8WithoutFileHeader, 40 + 256 * 4),
         "computed to start at byte 1064 after the header and palette, is past the end of the 1064-byte file."},
        {"PixelsCutOff", cut(rgb, rgb.size() - 4), "pixel data is cut off: 21 bytes needed, 20 present"},
        {"PaletteCutOff", cut(pal8, 14 + 40 + 100), "palette of 256 colours runs past the end"},
        {"OneColorPaletteCutOff", cut(withU32(pal8, COLORS_USED, 1), 14 + 40 + 2),
         "palette of 1 colour runs past"},
        {"HugeColorsUsedCutOff", cut(withU32(pal8, COLORS_USED, 0xFFFFFFFF), 100), "palette"},
        {"Rle8AtBitCount24", withU32(rgb, COMPRESSION, 1), "RLE8 compression with bit count 24"},
        {"Rle4AtBitCount8", withU32(pal8, COMPRESSION, 2), "RLE4 compression with bit count 8"},
        {"RleTopDown", withU32(rle8({0, 1}), HEIGHT, static_cast<uint32_t>(-2)), "cannot be top-down"},
    };
}
