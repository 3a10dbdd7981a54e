// The desktop program's frame N as a binary PPM, top row first: desktop_frame N OUT.ppm
// [UNDECIDED.pgm], started in the folder that holds particle.bmp, with a display. The web
// page's frames, and other drivers' frames, are compared with these. Every frame is cleared
// before it is drawn, so frame N depends only on the pool after N steps: the pool is stepped
// to frame N without drawing, then frame N is drawn once, the same picture, bit for bit, as
// the program's after drawing every frame before it. UNDECIDED.pgm, when named, marks in
// white the pixels that a conformant driver may draw or leave (undecided_pixels.h). It says
// which renderer drew the frame.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "SDL.h"
#include "SDL_opengl.h"

#include "app/demo.h"
#include "app/window.h"
#include "particles/particles.h"
#include "undecided_pixels.h"

namespace {

// Writes a binary PNM of the window's size from `pixels`, top row first, each row
// `channels` bytes a pixel: P6 for RGB, P5 for grey.
bool writePnm(const char *path, const uint8_t *pixels, int channels)
{
    FILE *out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::perror(path);
        return false;
    }
    std::fprintf(out, "P%d\n%d %d\n255\n", channels == 3 ? 6 : 5, WINDOW_WIDTH, WINDOW_HEIGHT);
    std::fwrite(pixels, 1, static_cast<size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT * channels, out);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    if ((argc != 3 && argc != 4) || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s N OUT.ppm [UNDECIDED.pgm]\n", argv[0]);
        return 2;
    }
    const int frames = std::atoi(argv[1]);
    char error[512] = "";
    if (!startUp(error, sizeof error)) {
        SDL_Quit();
        std::fprintf(stderr, "%s\n", error);
        return 1;
    }
    stepToFrame(frames);
    // Frame N, read from the back buffer before it would be swapped: the front buffer cannot
    // be read back on every driver.
    stepAndDrawFrame();
    const size_t row = static_cast<size_t>(WINDOW_WIDTH) * 3;
    std::vector<uint8_t> bottomUp(row * WINDOW_HEIGHT);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    GLfloat pointSize = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &pointSize);  // the size the draw pass set
    std::printf("desktop_frame: frame %d drawn by %s\n", frames,
                reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    SDL_Quit();

    std::vector<uint8_t> rgb;
    for (int y = WINDOW_HEIGHT - 1; y >= 0; --y) {  // OpenGL reads the bottom row first
        const uint8_t *line = bottomUp.data() + static_cast<size_t>(y) * row;
        rgb.insert(rgb.end(), line, line + row);
    }
    if (!writePnm(argv[2], rgb.data(), 3)) {
        return 1;
    }
    if (argc == 4) {
        std::vector<uint8_t> undecided = undecidedPixels(particles, PARTICLE_COUNT, pointSize);
        for (uint8_t &pixel : undecided) {
            pixel = pixel != 0 ? 255 : 0;
        }
        if (!writePnm(argv[3], undecided.data(), 1)) {
            return 1;
        }
    }
    return 0;
}
