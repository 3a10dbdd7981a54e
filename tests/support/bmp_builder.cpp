#include "bmp_builder.h"

std::vector<uint8_t> buildBmp(const BmpContents &spec)
{
    std::vector<uint8_t> dib;
    putU32(dib, spec.headerSize);
    if (spec.headerSize == 12) {
        putU16(dib, static_cast<uint32_t>(spec.width));
        putU16(dib, static_cast<uint32_t>(spec.height));
        putU16(dib, spec.planes);
        putU16(dib, spec.bitCount);
    } else {
        putU32(dib, static_cast<uint32_t>(spec.width));
        putU32(dib, static_cast<uint32_t>(spec.height));
        putU16(dib, spec.planes);
        putU16(dib, spec.bitCount);
        putU32(dib, spec.compression);
        putU32(dib, 0);     // image size: may be 0 when uncompressed, and is not trusted anyway
        putU32(dib, 2835);  // 72 dpi
        putU32(dib, 2835);
        putU32(dib, spec.colorsUsed);
        putU32(dib, 0);
        for (uint32_t mask : spec.headerMasks) {
            putU32(dib, mask);
        }
        dib.resize(spec.headerSize, 0);  // shorter OS/2 headers are cut; v4 and v5 fields stay zero
    }
    for (uint32_t mask : spec.extraMasks) {
        putU32(dib, mask);
    }
    for (const Rgb8 &c : spec.palette) {
        dib.insert(dib.end(), {c.b, c.g, c.r});
        if (spec.headerSize != 12) {
            dib.push_back(0);
        }
    }

    std::vector<uint8_t> pixels = spec.rle;
    if (spec.rle.empty()) {
        for (const std::vector<uint8_t> &row : spec.rows) {
            pixels.insert(pixels.end(), row.begin(), row.end());
            pixels.resize((pixels.size() + 3) / 4 * 4, 0);
        }
    }

    std::vector<uint8_t> out;
    if (spec.fileHeader) {
        const uint32_t offset = spec.pixelOffset >= 0 ? static_cast<uint32_t>(spec.pixelOffset)
                                                      : static_cast<uint32_t>(14 + dib.size());
        out.push_back('B');
        out.push_back('M');
        putU32(out, static_cast<uint32_t>(14 + dib.size() + pixels.size()));
        putU32(out, 0);
        putU32(out, offset);
    }
    out.insert(out.end(), dib.begin(), dib.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}
