// The BMP decoder: reads a Windows BMP (device-independent bitmap) into packed 24-bit RGB.
// Portable byte decoding with no OpenGL; it is the program's image loader and the only code
// that allocates.
#pragma once

#include <cstddef>
#include <cstdint>

// Packed RGB, red first, rows of width * 3 bytes with nothing between them, bottom row first.
struct RgbImage {
    int32_t width;
    int32_t height;
    uint8_t *pixels;
};

const int32_t MAX_IMAGE_SIDE = 16384;               // pixels, either side
const int64_t MAX_IMAGE_PIXELS = int64_t(1) << 26;  // 64 Mi pixels, 192 MiB of RGB

// Decodes a BMP held in memory, with or without its 14-byte file header. Returns null
// when the bytes are refused and writes one line saying why into `error`.
RgbImage *decodeBmp(const uint8_t *data, size_t size, char *error, size_t errorSize);

// Reads and decodes a BMP file. Anything but a regular file (a directory, FIFO, device or
// socket) is refused before it is read. A refusal's message starts with the file name.
RgbImage *loadBmpFile(const char *fileName, char *error, size_t errorSize);

void freeRgbImage(RgbImage *image);
