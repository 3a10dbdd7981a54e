// spriteburst in a web page: the same start-up and frame as the desktop program, with the
// WebGL renderer, one step and one draw per animation frame. Any key ends the demo and
// leaves its last frame on the canvas; so does the N-th frame when the page gives N.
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
    emscripten_run_script("Module.demoEnded()");  // the page says so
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

bool startUp(char *failure, size_t failureSize)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::snprintf(failure, failureSize, "Error SDL_Init : %s", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (SDL_SetVideoMode(WINDOW_WIDTH, WINDOW_HEIGHT, 32, SDL_OPENGL) == nullptr) {
        std::snprintf(failure, failureSize, "Error SDL_SetVideoMode : %s", SDL_GetError());
        return false;
    }
    SDL_WM_SetCaption(WINDOW_CAPTION, WINDOW_CAPTION);
    RgbImage *picture = loadBmpFile(TEXTURE_FILE, failure, failureSize);
    if (picture == nullptr) {
        return false;
    }
    double projection[16];
    double camera[16];
    perspectiveMatrix(static_cast<double>(WINDOW_WIDTH) / WINDOW_HEIGHT, projection);
    cameraMatrix(camera);
    const bool ready =
        initWebGlRenderer(picture, WINDOW_WIDTH, WINDOW_HEIGHT, projection, camera, failure, failureSize);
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
    char failure[512] = "";
    if (!startUp(failure, sizeof failure)) {
        std::printf("%s\n", failure);
        emscripten_run_script("Module.demoFailed()");  // the page shows the line
        return 1;
    }
    emscripten_set_main_loop(runWebFrame, 0, 0);
    return 0;
}
