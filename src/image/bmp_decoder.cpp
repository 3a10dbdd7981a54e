// BMP decoding from a byte buffer, and the thin wrapper that reads a file into one.
// Every header field is read on its own, little-endian; every offset and size is checked
// against the buffer in 64-bit arithmetic before it is used.
#include "bmp_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

// What Windows' C library lacks or names otherwise.
#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0  // Windows has no FIFOs to wait on
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace {

const uint64_t FILE_HEADER_SIZE = 14;
const uint32_t CORE_HEADER_SIZE = 12;  // OS/2 1.x: 16-bit sizes, 3-byte palette entries
const uint32_t INFO_HEADER_SIZE = 40;
const uint32_t V2_HEADER_SIZE = 52;  // adds the three colour masks
const uint32_t V3_HEADER_SIZE = 56;  // adds the alpha mask
const uint32_t V4_HEADER_SIZE = 108;
const uint32_t V5_HEADER_SIZE = 124;
const uint32_t OS2_MIN_HEADER_SIZE = 16;  // OS/2 2.x headers may stop after any field
const uint32_t OS2_MAX_HEADER_SIZE = 64;

// Where the headers keep their fields, from their start. The file header's offset of the
// pixels; the core header's 16-bit sizes; the info header's fields, which the OS/2 2.x
// headers share and may stop before; and the colour masks, right after the info header's
// 40 bytes, inside a larger header or after a 40-byte one.
const size_t FILE_OFF_BITS = 10;
const size_t CORE_WIDTH = 4;
const size_t CORE_HEIGHT = 6;
const size_t CORE_PLANES = 8;
const size_t CORE_BIT_COUNT = 10;
const size_t INFO_WIDTH = 4;
const size_t INFO_HEIGHT = 8;
const size_t INFO_PLANES = 12;
const size_t INFO_BIT_COUNT = 14;
const size_t INFO_COMPRESSION = 16;
const size_t INFO_COLORS_USED = 32;
const size_t MASKS = INFO_HEADER_SIZE;

const uint32_t BI_RGB = 0;
const uint32_t BI_RLE8 = 1;
const uint32_t BI_RLE4 = 2;
const uint32_t BI_BITFIELDS = 3;  // OS/2 2.x: Huffman 1D
const uint32_t BI_JPEG = 4;       // OS/2 2.x: RLE24
const uint32_t BI_PNG = 5;
const uint32_t BI_ALPHABITFIELDS = 6;

const uint64_t MAX_FILE_SIZE = uint64_t(1) << 30;  // bytes; far more than any picture we accept

// RLE escape codes, the byte after a zero count.
const uint8_t RLE_END_OF_LINE = 0;
const uint8_t RLE_END_OF_BITMAP = 1;
const uint8_t RLE_DELTA = 2;

uint16_t readU16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readU32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int32_t readI32(const uint8_t *p)
{
    return static_cast<int32_t>(readU32(p));
}

// The plural ending of a count's noun: "1 byte", "2 bytes".
const char *plural(uint64_t count)
{
    return count == 1 ? "" : "s";
}

void writeReason(char *error, size_t errorSize, const char *format, va_list args)
{
    if (error != nullptr && errorSize > 0) {
        std::vsnprintf(error, errorSize, format, args);
    }
}

// Write the reason into the caller's buffer, so that a refusal is one `return`: fail() for
// functions that return the image, refuse() for the checks that return whether all is well.
RgbImage *fail(char *error, size_t errorSize, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    writeReason(error, errorSize, format, args);
    va_end(args);
    return nullptr;
}

bool refuse(char *error, size_t errorSize, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    writeReason(error, errorSize, format, args);
    va_end(args);
    return false;
}

// What a file that is not a regular one is, for a refusal's message.
const char *fileKind(unsigned mode)
{
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
#ifdef S_ISBLK
    if (S_ISBLK(mode)) {
        return "a block device";
    }
#endif
#ifdef S_ISFIFO
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
#endif
#ifdef S_ISSOCK
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
#endif
    return "a special file";
}

struct Rgb {
    uint8_t r, g, b;
};

// One colour channel of a bit-field pixel: its position and its largest value.
struct Channel {
    uint32_t mask;
    int shift;
    uint32_t max;
};

Channel makeChannel(uint32_t mask)
{
    Channel channel = {mask, 0, 0};
    if (mask != 0) {
        while (((mask >> channel.shift) & 1u) == 0) {
            ++channel.shift;
        }
        channel.max = mask >> channel.shift;
    }
    return channel;
}

// Scales the channel's value to 0 ... 255, rounding to nearest.
uint8_t channelValue(const Channel &channel, uint32_t pixel)
{
    if (channel.max == 0) {
        return 0;
    }
    const uint64_t value = (pixel & channel.mask) >> channel.shift;
    return static_cast<uint8_t>((value * 255 + channel.max / 2) / channel.max);
}

struct Header {
    bool hasFileHeader;
    uint64_t fileOffBits;  // where the file header says the pixels start
    uint64_t dibStart;
    uint32_t headerSize;
    bool os2;  // OS/2 1.x or 2.x, where compression codes 3 and 4 mean something else
    int64_t width;
    int64_t height;  // always positive; topDown tells the row order
    bool topDown;
    uint32_t planes;
    uint32_t bitCount;
    uint32_t compression;
    uint64_t colorsUsed;
    uint32_t masks[3];
    uint64_t maskBytes;  // masks stored after a 40-byte header
    uint32_t paletteEntrySize;
};

bool isKnownHeaderSize(uint32_t size)
{
    return size == CORE_HEADER_SIZE || (size >= OS2_MIN_HEADER_SIZE && size <= OS2_MAX_HEADER_SIZE) ||
           size == V4_HEADER_SIZE || size == V5_HEADER_SIZE;
}

bool isWindowsHeaderSize(uint32_t size)
{
    return size == INFO_HEADER_SIZE || size == V2_HEADER_SIZE || size == V3_HEADER_SIZE ||
           size == V4_HEADER_SIZE || size == V5_HEADER_SIZE;
}

bool isKnownBitCount(uint32_t bitCount)
{
    for (const uint32_t known : {1u, 2u, 4u, 8u, 16u, 24u, 32u}) {
        if (bitCount == known) {
            return true;
        }
    }
    return false;
}

const char *compressionName(uint32_t compression)
{
    return compression == BI_RLE8 ? "RLE8" : "RLE4";
}

// Reads and checks the headers and colour masks. Returns false with the reason in `error`.
bool readHeader(const uint8_t *data, size_t size, Header &h, char *error, size_t errorSize)
{
    std::memset(&h, 0, sizeof h);
    // The file header is optional: "BM" says it is there.
    h.hasFileHeader = size >= 2 && data[0] == 'B' && data[1] == 'M';
    h.dibStart = h.hasFileHeader ? FILE_HEADER_SIZE : 0;
    if (size < h.dibStart + 4) {
        return refuse(error, errorSize, "Unknown DIB file format: file of %zu byte%s is too short.", size,
                      plural(size));
    }
    if (h.hasFileHeader) {
        h.fileOffBits = readU32(data + FILE_OFF_BITS);
    }
    const uint8_t *dib = data + h.dibStart;
    h.headerSize = readU32(dib);
    if (!isKnownHeaderSize(h.headerSize)) {
        return refuse(error, errorSize, "Unknown DIB file format: header size %u.", h.headerSize);
    }
    if (size - h.dibStart < h.headerSize) {
        return refuse(error, errorSize,
                      "Image file conversion error: the %u-byte header is cut off after %llu bytes.",
                      h.headerSize, static_cast<unsigned long long>(size - h.dibStart));
    }

    int64_t signedHeight = 0;
    if (h.headerSize == CORE_HEADER_SIZE) {
        h.os2 = true;
        h.width = readU16(dib + CORE_WIDTH);
        signedHeight = readU16(dib + CORE_HEIGHT);
        h.planes = readU16(dib + CORE_PLANES);
        h.bitCount = readU16(dib + CORE_BIT_COUNT);
        h.paletteEntrySize = 3;
    } else {
        h.os2 = !isWindowsHeaderSize(h.headerSize);
        h.width = readI32(dib + INFO_WIDTH);
        signedHeight = readI32(dib + INFO_HEIGHT);
        h.planes = readU16(dib + INFO_PLANES);
        h.bitCount = readU16(dib + INFO_BIT_COUNT);
        // Short OS/2 2.x headers leave out the fields from here on; they count as zero.
        if (h.headerSize >= INFO_COMPRESSION + 4) {
            h.compression = readU32(dib + INFO_COMPRESSION);
        }
        if (h.headerSize >= INFO_COLORS_USED + 4) {
            h.colorsUsed = readU32(dib + INFO_COLORS_USED);
        }
        h.paletteEntrySize = 4;
    }
    h.topDown = signedHeight < 0;
    h.height = h.topDown ? -signedHeight : signedHeight;

    if (h.planes != 1) {
        return refuse(error, errorSize, "Unknown DIB file format: %u colour planes, expected 1.", h.planes);
    }
    if (h.width <= 0 || h.height == 0) {
        return refuse(error, errorSize, "Image file conversion error: invalid size %lld x %lld.",
                      static_cast<long long>(h.width), static_cast<long long>(signedHeight));
    }
    if (h.width > MAX_IMAGE_SIDE || h.height > MAX_IMAGE_SIDE) {
        return refuse(
            error, errorSize,
            "Image file conversion error: %lld x %lld pixels is over the limit of %d pixels a side.",
            static_cast<long long>(h.width), static_cast<long long>(h.height), MAX_IMAGE_SIDE);
    }
    if (h.width * h.height > MAX_IMAGE_PIXELS) {
        return refuse(
            error, errorSize,
            "Image file conversion error: %lld x %lld pixels is over the limit of %lld pixels in all.",
            static_cast<long long>(h.width), static_cast<long long>(h.height),
            static_cast<long long>(MAX_IMAGE_PIXELS));
    }
    if (h.os2 && (h.compression == BI_BITFIELDS || h.compression == BI_JPEG)) {
        return refuse(error, errorSize, "Image file conversion error: unsupported compression %u (OS/2 %s).",
                      h.compression, h.compression == BI_BITFIELDS ? "Huffman 1D" : "RLE24");
    }
    if (!h.os2 && (h.compression == BI_JPEG || h.compression == BI_PNG)) {
        return refuse(error, errorSize,
                      "Image file conversion error: unsupported compression %u (embedded %s).", h.compression,
                      h.compression == BI_JPEG ? "JPEG" : "PNG");
    }
    if (!isKnownBitCount(h.bitCount)) {
        return refuse(error, errorSize, "Image file conversion error: unsupported bit count %u.", h.bitCount);
    }

    const bool bitFields = !h.os2 && (h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS);
    if (h.compression == BI_RLE8 || h.compression == BI_RLE4) {
        const uint32_t needed = h.compression == BI_RLE8 ? 8 : 4;
        if (h.bitCount != needed) {
            return refuse(error, errorSize, "Image file conversion error: %s compression with bit count %u.",
                          compressionName(h.compression), h.bitCount);
        }
        if (h.topDown) {
            return refuse(error, errorSize,
                          "Image file conversion error: %s compressed rows cannot be top-down.",
                          compressionName(h.compression));
        }
    } else if (bitFields) {
        if (h.bitCount != 16 && h.bitCount != 32) {
            return refuse(error, errorSize, "Image file conversion error: bit fields with bit count %u.",
                          h.bitCount);
        }
    } else if (h.compression != BI_RGB) {
        return refuse(error, errorSize, "Image file conversion error: unsupported compression %u.",
                      h.compression);
    }

    if (bitFields) {
        const uint8_t *maskData = dib + MASKS;
        if (h.headerSize < V2_HEADER_SIZE) {
            // A 40-byte header is followed by the masks: three, or four with alpha.
            h.maskBytes = h.compression == BI_ALPHABITFIELDS ? 16 : 12;
            if (size - h.dibStart - h.headerSize < h.maskBytes) {
                return refuse(error, errorSize, "Image file conversion error: the colour masks are cut off.");
            }
        }
        for (int i = 0; i < 3; ++i) {
            h.masks[i] = readU32(maskData + 4 * i);
        }
    } else if (h.bitCount == 16) {
        h.masks[0] = 0x7C00;
        h.masks[1] = 0x03E0;
        h.masks[2] = 0x001F;
    } else if (h.bitCount == 32) {
        h.masks[0] = 0x00FF0000;
        h.masks[1] = 0x0000FF00;
        h.masks[2] = 0x000000FF;
    }
    return true;
}

// A run of RLE-decoded pixels, written into the picture as palette colours.
struct RleTarget {
    uint8_t *pixels;
    int64_t width;
    int64_t height;
    const Rgb *palette;
};

void putIndex(const RleTarget &t, int64_t x, int64_t y, unsigned index)
{
    const Rgb &c = t.palette[index];
    uint8_t *out = t.pixels + (y * t.width + x) * 3;
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
}

// Pixel i of a byte of RLE4 data: the high nibble first.
unsigned nibble(unsigned byte, int64_t i)
{
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

// Decodes RLE8 or RLE4 data into a bottom-up picture. What a run, a literal or a delta puts
// outside the picture is dropped and decoding goes on: writers such as ImageMagick encode the
// padded row, so that a row's last run passes the row's end. Data that ends before its
// end-of-bitmap mark leaves the rest black.
void decodeRle(const uint8_t *data, size_t size, uint64_t start, bool rle4, const RleTarget &t)
{
    int64_t x = 0;
    int64_t y = 0;
    uint64_t p = start;
    // Rows only ever move up, so nothing after the last row can land in the picture.
    while (p + 2 <= size && y < t.height) {
        const unsigned count = data[p];
        const unsigned code = data[p + 1];
        p += 2;
        if (count > 0) {
            const int64_t end = std::min<int64_t>(x + count, t.width);
            for (int64_t at = x; at < end; ++at) {
                putIndex(t, at, y, rle4 ? nibble(code, at - x) : code);
            }
            x += count;
            continue;
        }
        if (code == RLE_END_OF_LINE) {
            x = 0;
            ++y;
        } else if (code == RLE_END_OF_BITMAP) {
            return;
        } else if (code == RLE_DELTA) {
            if (p + 2 > size) {
                return;
            }
            x += data[p];
            y += data[p + 1];
            p += 2;
        } else {
            const unsigned literal = code;
            const int64_t end = std::min<int64_t>(x + literal, t.width);
            for (int64_t at = x; at < end; ++at) {
                const int64_t i = at - x;
                const uint64_t byte = p + static_cast<uint64_t>(rle4 ? i / 2 : i);
                if (byte >= size) {
                    return;  // cut off inside the literal
                }
                putIndex(t, at, y, rle4 ? nibble(data[byte], i) : data[byte]);
            }
            x += literal;
            const uint64_t bytes = rle4 ? (literal + 1) / 2 : literal;
            p += bytes + (bytes & 1);  // literals are padded to a 16-bit boundary
        }
    }
}

// How bit-field pixels become RGB: each channel's mask, and for channels of up to 16 bits a
// table of their scaled values, which is what keeps a 32-bit picture as fast to read as a
// 24-bit one. An empty table means the channel is scaled pixel by pixel.
struct BitFieldConverter {
    Channel channels[3];
    std::vector<uint8_t> tables[3];
};

BitFieldConverter makeBitFieldConverter(const uint32_t masks[3])
{
    BitFieldConverter converter;
    for (int c = 0; c < 3; ++c) {
        Channel &channel = converter.channels[c];
        channel = makeChannel(masks[c]);
        if (channel.max <= 0xFFFF) {
            converter.tables[c].resize(channel.max + 1);
            for (uint32_t value = 0; value <= channel.max; ++value) {
                converter.tables[c][value] = channelValue(channel, value << channel.shift);
            }
        }
    }
    return converter;
}

uint8_t convertChannel(const BitFieldConverter &converter, int c, uint32_t pixel)
{
    const Channel &channel = converter.channels[c];
    if (converter.tables[c].empty()) {
        return channelValue(channel, pixel);
    }
    return converter.tables[c][(pixel & channel.mask) >> channel.shift];
}

void decodeIndexedRow(const uint8_t *src, int64_t width, unsigned bitCount, const Rgb *palette, uint8_t *out)
{
    if (bitCount == 8) {
        for (int64_t x = 0; x < width; ++x, out += 3) {
            const Rgb &c = palette[src[x]];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        }
        return;
    }
    const unsigned mask = (1u << bitCount) - 1;
    for (int64_t x = 0; x < width; ++x, out += 3) {
        const uint64_t bit = static_cast<uint64_t>(x) * bitCount;
        // The leftmost pixel is in the high bits.
        const unsigned shift = 8 - bitCount - static_cast<unsigned>(bit % 8);
        const Rgb &c = palette[(src[bit / 8] >> shift) & mask];
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
    }
}

void decodeRgb24Row(const uint8_t *src, int64_t width, uint8_t *out)
{
    for (int64_t x = 0; x < width; ++x, src += 3, out += 3) {
        out[0] = src[2];
        out[1] = src[1];
        out[2] = src[0];
    }
}

template <int BYTES>
void decodeBitFieldRow(const uint8_t *src, int64_t width, const BitFieldConverter &converter, uint8_t *out)
{
    for (int64_t x = 0; x < width; ++x, src += BYTES, out += 3) {
        const uint32_t pixel = BYTES == 2 ? readU16(src) : readU32(src);
        out[0] = convertChannel(converter, 0, pixel);
        out[1] = convertChannel(converter, 1, pixel);
        out[2] = convertChannel(converter, 2, pixel);
    }
}

}  // namespace

RgbImage *decodeBmp(const uint8_t *data, size_t size, char *error, size_t errorSize)
{
    if (data == nullptr) {
        size = 0;
    }
    Header h;
    if (!readHeader(data, size, h, error, errorSize)) {
        return nullptr;
    }

    // The palette follows the header and any masks. Indices past its end read black.
    Rgb palette[256] = {};
    const uint64_t paletteStart = h.dibStart + h.headerSize + h.maskBytes;
    uint64_t declaredEntries = h.colorsUsed;
    if (h.bitCount <= 8) {
        const uint64_t fullSize = uint64_t(1) << h.bitCount;
        if (declaredEntries == 0 || h.headerSize == CORE_HEADER_SIZE) {
            declaredEntries = fullSize;
        }
        uint64_t entries = declaredEntries < fullSize ? declaredEntries : fullSize;
        if (h.hasFileHeader && h.fileOffBits > paletteStart) {
            // A palette never reaches into the pixels, whatever size the header declares.
            const uint64_t room = (h.fileOffBits - paletteStart) / h.paletteEntrySize;
            entries = entries < room ? entries : room;
        }
        if (paletteStart + entries * h.paletteEntrySize > size) {
            return fail(
                error, errorSize,
                "Image file conversion error: the palette of %llu colour%s runs past the end of the file.",
                static_cast<unsigned long long>(entries), plural(entries));
        }
        for (uint64_t i = 0; i < entries; ++i) {
            const uint8_t *entry = data + paletteStart + i * h.paletteEntrySize;
            palette[i] = Rgb{entry[2], entry[1], entry[0]};
        }
    }

    const uint64_t dataStart =
        h.hasFileHeader ? h.fileOffBits : paletteStart + declaredEntries * h.paletteEntrySize;
    if (dataStart >= size && h.hasFileHeader) {
        return fail(
            error, errorSize,
            "Image file conversion error: pixel data offset %llu is past the end of the %zu-byte file.",
            static_cast<unsigned long long>(dataStart), size);
    }
    if (dataStart >= size) {
        return fail(error, errorSize,
                    "Image file conversion error: the pixel data, computed to start at byte %llu after "
                    "the header and palette, is past the end of the %zu-byte file.",
                    static_cast<unsigned long long>(dataStart), size);
    }

    const bool compressed = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    const uint64_t rowStride = (static_cast<uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
    if (!compressed) {
        const uint64_t lastRowBytes = (static_cast<uint64_t>(h.width) * h.bitCount + 7) / 8;
        const uint64_t needed = rowStride * static_cast<uint64_t>(h.height - 1) + lastRowBytes;
        if (size - dataStart < needed) {
            return fail(
                error, errorSize,
                "Image file conversion error: pixel data is cut off: %llu bytes needed, %llu present.",
                static_cast<unsigned long long>(needed), static_cast<unsigned long long>(size - dataStart));
        }
    }

    const uint64_t pixelBytes = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height) * 3;
    RgbImage *image = static_cast<RgbImage *>(std::malloc(sizeof(RgbImage)));
    // At most MAX_IMAGE_PIXELS * 3 bytes, so it fits a 32-bit size_t too.
    uint8_t *pixels = static_cast<uint8_t *>(std::calloc(static_cast<size_t>(pixelBytes), 1));
    if (image == nullptr || pixels == nullptr) {
        std::free(image);
        std::free(pixels);
        return fail(error, errorSize, "Out of memory: %llu bytes for the pixels.",
                    static_cast<unsigned long long>(pixelBytes));
    }
    image->width = static_cast<int32_t>(h.width);
    image->height = static_cast<int32_t>(h.height);
    image->pixels = pixels;

    if (compressed) {
        const RleTarget target = {pixels, h.width, h.height, palette};
        decodeRle(data, size, dataStart, h.compression == BI_RLE4, target);
        return image;
    }

    const BitFieldConverter converter = makeBitFieldConverter(h.masks);
    for (int64_t row = 0; row < h.height; ++row) {
        const uint8_t *src = data + dataStart + static_cast<uint64_t>(row) * rowStride;
        uint8_t *out = pixels + (h.topDown ? h.height - 1 - row : row) * h.width * 3;
        switch (h.bitCount) {
        case 16: decodeBitFieldRow<2>(src, h.width, converter, out); break;
        case 24: decodeRgb24Row(src, h.width, out); break;
        case 32: decodeBitFieldRow<4>(src, h.width, converter, out); break;
        default: decodeIndexedRow(src, h.width, h.bitCount, palette, out); break;
        }
    }
    return image;
}

RgbImage *loadBmpFile(const char *fileName, char *error, size_t errorSize)
{
    // Without O_NONBLOCK a FIFO with no writer would keep open() waiting for ever.
    const int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_BINARY | O_CLOEXEC);
    struct stat info;
    if (fd < 0) {
        const int openErrno = errno;
        if (stat(fileName, &info) == 0 && !S_ISREG(info.st_mode)) {
            return fail(error, errorSize, "Failed to open DIB file %s: it is %s, not a regular file.",
                        fileName, fileKind(info.st_mode));
        }
        return fail(error, errorSize, "Failed to open DIB file %s: %s.", fileName, std::strerror(openErrno));
    }
    if (fstat(fd, &info) != 0) {
        const int statErrno = errno;
        close(fd);
        return fail(error, errorSize, "Failed to open DIB file %s: %s.", fileName, std::strerror(statErrno));
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return fail(error, errorSize, "Failed to open DIB file %s: it is %s, not a regular file.", fileName,
                    fileKind(info.st_mode));
    }
    const uint64_t fileSize = static_cast<uint64_t>(info.st_size);
    if (fileSize > MAX_FILE_SIZE) {
        close(fd);
        return fail(error, errorSize, "%s: the file of %llu bytes is over the size limit of %llu bytes.",
                    fileName, static_cast<unsigned long long>(fileSize),
                    static_cast<unsigned long long>(MAX_FILE_SIZE));
    }

    // Never more than fstat reported: a file that grows meanwhile is read as it was.
    std::vector<uint8_t> bytes(static_cast<size_t>(fileSize));
    size_t got = 0;
    while (got < bytes.size()) {
        const size_t want = std::min<size_t>(bytes.size() - got, size_t(1) << 20);
        const auto n = read(fd, bytes.data() + got, static_cast<unsigned>(want));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int readErrno = errno;
            close(fd);
            return fail(error, errorSize, "Failed to open DIB file %s: %s.", fileName,
                        std::strerror(readErrno));
        }
        if (n == 0) {
            break;  // it shrank since fstat
        }
        got += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(got);

    char reason[256] = "";
    RgbImage *image = decodeBmp(bytes.data(), bytes.size(), reason, sizeof reason);
    if (image == nullptr) {
        return fail(error, errorSize, "%s: %s", fileName, reason);
    }
    return image;
}

void freeRgbImage(RgbImage *image)
{
    if (image != nullptr) {
        std::free(image->pixels);
        std::free(image);
    }
}
