// Writes the demo's picture, particle.bmp: a 64 x 64, 24-bit soft round glow on black.
// The bright core is about a tenth of the width and the glow is gone well inside the
// edges, so that 1200 sprites drawn 255 pixels wide still read as separate points.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "little_endian.h"

namespace {

const int SIZE = 64;                      // pixels, both sides
const double CORE_SIGMA = 0.04 * SIZE;    // pixels; half brightness across about SIZE / 10
const double HALO_SIGMA = 0.09 * SIZE;    // pixels
const double HALO_SHARE = 0.12;           // of the brightness at the centre
const double GLOW_RADIUS = 0.375 * SIZE;  // pixels; black beyond, SIZE / 8 from the edges
const double HALF_PI = 1.57079632679489661923;

uint8_t glow(int x, int y)
{
    const double centre = (SIZE - 1) / 2.0;
    const double r = std::hypot(x - centre, y - centre);
    if (r >= GLOW_RADIUS) {
        return 0;
    }
    // A bright core in a faint halo, eased down to zero at GLOW_RADIUS so that no rim shows.
    const double core = std::exp(-r * r / (2.0 * CORE_SIGMA * CORE_SIGMA));
    const double halo = std::exp(-r * r / (2.0 * HALO_SIGMA * HALO_SIGMA));
    const double edge = std::cos(r / GLOW_RADIUS * HALF_PI);
    const double brightness = ((1.0 - HALO_SHARE) * core + HALO_SHARE * halo) * edge;
    return static_cast<uint8_t>(std::lround(255.0 * brightness));
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.bmp\n", argv[0]);
        return 2;
    }
    const uint32_t rowBytes = SIZE * 3;  // a multiple of 4: no row padding
    const uint32_t pixelOffset = 14 + 40;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    putU32(out, pixelOffset + rowBytes * SIZE);
    putU32(out, 0);
    putU32(out, pixelOffset);
    putU32(out, 40);  // BITMAPINFOHEADER
    putU32(out, SIZE);
    putU32(out, SIZE);  // positive: bottom row first
    putU16(out, 1);
    putU16(out, 24);
    putU32(out, 0);  // uncompressed
    putU32(out, rowBytes * SIZE);
    putU32(out, 2835);  // 72 dpi
    putU32(out, 2835);
    putU32(out, 0);
    putU32(out, 0);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const uint8_t v = glow(x, y);
            out.insert(out.end(), {v, v, v});
        }
    }
    FILE *file = std::fopen(argv[1], "wb");
    if (file == nullptr || std::fwrite(out.data(), 1, out.size(), file) != out.size() ||
        std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
