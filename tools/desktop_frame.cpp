// The desktop program's frame N as a binary PPM, top row first: desktop_frame N OUT.ppm,
// started in the folder that holds particle.bmp, with a display. The web page's frames are
// compared with these. Every frame is cleared before it is drawn, so frame N depends only on
// the pool after N steps: the pool is stepped to frame N without drawing, then frame N is drawn
// once, the same picture, bit for bit, as the program's after drawing every frame before it.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "SDL.h"
#include "SDL_opengl.h"

#include "app/demo.h"
#include "app/window.h"
#include "particles/particles.h"

int main(int argc, char *argv[])
{
    if (argc != 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s N OUT.ppm\n", argv[0]);
        return 2;
    }
    const int frames = std::atoi(argv[1]);
    char error[512] = "";
    if (!startUp(error, sizeof error)) {
        SDL_Quit();
        std::fprintf(stderr, "%s\n", error);
        return 1;
    }
    for (int frame = 1; frame < frames; ++frame) {
        updateParticles();
    }
    // Frame N, read from the back buffer before it would be swapped: the front buffer cannot
    // be read back on every driver.
    stepAndDrawFrame();
    std::vector<unsigned char> rgb(static_cast<size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    SDL_Quit();

    FILE *out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", WINDOW_WIDTH, WINDOW_HEIGHT);
    for (int y = WINDOW_HEIGHT - 1; y >= 0; --y) {  // OpenGL reads the bottom row first
        std::fwrite(&rgb[static_cast<size_t>(y) * WINDOW_WIDTH * 3], 1, static_cast<size_t>(WINDOW_WIDTH) * 3,
                    out);
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
