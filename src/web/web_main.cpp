// spriteburst in a web page: the desktop program's window and particles, drawn by the WebGL
// renderer, one step and one draw per animation frame. Any key ends the demo and leaves its
// last frame on the canvas; so does the N-th frame when the page gives N.
#include <cstdio>
#include <cstdlib>

#include <emscripten.h>

#include "SDL.h"

#include "bmp_decoder.h"
#include "events.h"
#include "particles.h"
#include "sprites.h"
#include "view_matrices.h"
#include "webgl_renderer.h"
#include "window.h"

namespace {

long framesLeft = -1;  // -1: until a key

void endDemo()
{
    emscripten_cancel_main_loop();
    EM_ASM(Module.demoEnded());  // the page says so
}

void runWebFrame()
{
    if (drainEvents()) {
        endDemo();
        return;
    }
    updateParticles();
    drawParticlesWebGl(particles, PARTICLE_COUNT);
    if (framesLeft > 0 && --framesLeft == 0) {
        endDemo();
    }
}

bool startUp(char *error, size_t errorSize)
{
    if (!openWindow(error, errorSize)) {
        return false;
    }
    RgbImage *picture = loadBmpFile(TEXTURE_FILE, error, errorSize);
    if (picture == nullptr) {
        return false;
    }
    double projection[16];
    double camera[16];
    perspectiveMatrix(static_cast<double>(WINDOW_WIDTH) / WINDOW_HEIGHT, projection);
    cameraMatrix(camera);
    const bool ready =
        initWebGlRenderer(picture, WINDOW_WIDTH, WINDOW_HEIGHT, projection, camera, error, errorSize);
    freeRgbImage(picture);  // the texture holds it now
    if (!ready) {
        return false;
    }
    initParticles();
    return true;
}

}  // namespace

// The page passes the number of frames to draw, or nothing for a run until a key.
int main(int argc, char *argv[])
{
    if (argc > 1) {
        framesLeft = std::strtol(argv[1], nullptr, 10);
    }
    char error[512] = "";
    if (!startUp(error, sizeof error)) {
        std::printf("%s\n", error);
        EM_ASM(Module.demoFailed());  // the page shows the line
        return 1;
    }
    emscripten_set_main_loop(runWebFrame, 0, 0);
    return 0;
}
