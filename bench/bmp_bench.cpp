// BMP decoding speed: the program's decoder beside stb_image and SDL 1.2's loader (followed
// by the conversion to packed RGB that the program needs), on the same files in memory.
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <stb_image.h>

#include "SDL.h"

#include "bench_pictures.h"
#include "image/bmp_decoder.h"

namespace {

// Decoding and freeing are both inside the timed loop, as they are for the other two decoders.
void decodeWithOurs(benchmark::State &state, const std::vector<uint8_t> &file)
{
    char error[256];
    for (auto _ : state) {
        RgbImage *image = decodeBmp(file.data(), file.size(), error, sizeof error);
        if (image == nullptr) {
            state.SkipWithError(error);
            return;
        }
        // Marks the pixel as used, so the compiler cannot drop the work that produced it.
        benchmark::DoNotOptimize(image->pixels[0]);
        freeRgbImage(image);
    }
    // Throughput counts decoded RGB, 1024 * 1024 * 3 = 3145728 bytes an iteration, not file size,
    // so compressed and plain files compare on one scale.
    state.SetBytesProcessed(state.iterations() * BENCH_SIDE * BENCH_SIDE * 3);
}

void decodeWithStb(benchmark::State &state, const std::vector<uint8_t> &file)
{
    for (auto _ : state) {
        int width, height, channels;
        // The final 3 asks for three channels whatever the file holds; `channels` only receives
        // the file's own count.
        stbi_uc *pixels =
            stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 3);
        if (pixels == nullptr) {
            state.SkipWithError(stbi_failure_reason());
            return;
        }
        benchmark::DoNotOptimize(pixels[0]);
        stbi_image_free(pixels);
    }
    state.SetBytesProcessed(state.iterations() * BENCH_SIDE * BENCH_SIDE * 3);
}

// SDL_LoadBMP_RW, then the surface converted to 24-bit RGB, red first in memory, and its
// rows copied out packed and bottom row first, as the texture upload takes them.
void decodeWithSdl(benchmark::State &state, const std::vector<uint8_t> &file)
{
    // Fields not set below stay zero, including the palette pointer and the red shift. With red in
    // the lowest mask byte, a little-endian machine stores it first.
    SDL_PixelFormat rgb = {};
    rgb.BitsPerPixel = 24;
    rgb.BytesPerPixel = 3;
    rgb.Rmask = 0x0000FF;
    rgb.Gmask = 0x00FF00;
    rgb.Bmask = 0xFF0000;
    rgb.Gshift = 8;
    rgb.Bshift = 16;
    rgb.alpha = 255;
    // Kept outside the loop so that only the first iteration allocates it; later ones reuse its
    // capacity.
    std::vector<uint8_t> packed;
    for (auto _ : state) {
        // The closing 1 hands the stream to SDL, which closes it whether or not the load succeeds.
        SDL_Surface *loaded =
            SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
        if (loaded == nullptr) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        SDL_Surface *converted = SDL_ConvertSurface(loaded, &rgb, SDL_SWSURFACE);
        const size_t row = static_cast<size_t>(converted->w) * 3;
        packed.resize(row * converted->h);
        for (int y = 0; y < converted->h; ++y) {
            // Source rows are stepped by pitch, since SDL may pad them, but only the pixel bytes
            // are copied. Of 1024 rows, source row 0 lands in row 1023.
            std::memcpy(&packed[row * (converted->h - 1 - y)],
                        static_cast<uint8_t *>(converted->pixels) + static_cast<size_t>(y) * converted->pitch,
                        row);
        }
        benchmark::DoNotOptimize(packed[0]);
        SDL_FreeSurface(converted);
        SDL_FreeSurface(loaded);
    }
    state.SetBytesProcessed(state.iterations() * BENCH_SIDE * BENCH_SIDE * 3);
}

void registerAll()
{
    static const std::vector<BenchPicture> pictures = benchPictures();
    // Names group by picture first, as in decode/pal8/stb_image, so the three decoders of one file
    // are reported together.
    for (const BenchPicture &picture : pictures) {
        benchmark::RegisterBenchmark(("decode/" + picture.name + "/spriteburst").c_str(), decodeWithOurs,
                                     picture.bytes);
        benchmark::RegisterBenchmark(("decode/" + picture.name + "/stb_image").c_str(), decodeWithStb,
                                     picture.bytes);
        benchmark::RegisterBenchmark(("decode/" + picture.name + "/SDL_LoadBMP").c_str(), decodeWithSdl,
                                     picture.bytes);
    }
}

// The comma discards the void result and yields true, so initialising this constant registers the
// benchmarks before main runs.
const bool registered = (registerAll(), true);

}  // namespace
