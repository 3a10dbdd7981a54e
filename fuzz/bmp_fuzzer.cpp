// libFuzzer target over the BMP decoder: any bytes either decode to a picture whose every
// pixel can be read, or are refused with a one-line reason.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "image/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char error[256] = "";
    RgbImage *image = decodeBmp(data, size, error, sizeof error);
    if (image == nullptr) {
        if (error[0] == '\0' || std::strchr(error, '\n') != nullptr) {
            std::abort();  // a refusal always says why, on one line
        }
        return 0;
    }
    if (image->width <= 0 || image->height <= 0 || image->width > MAX_IMAGE_SIDE ||
        image->height > MAX_IMAGE_SIDE) {
        std::abort();
    }
    // Touch the first and last byte so that the sanitizer checks the whole allocation's size.
    const size_t bytes = static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 3;
    volatile uint8_t sink = image->pixels[0] ^ image->pixels[bytes - 1];
    (void)sink;
    freeRgbImage(image);
    return 0;
}
