// spriteburst in a web page: the desktop program's window and particles, drawn by the WebGL
// renderer, one step and one draw per animation frame. Any key or a tap ends the demo and
// leaves its last frame on the canvas. When the page gives N, the pool is stepped to frame N
// without drawing (every frame is cleared, so frame N depends on nothing drawn before it), and
// frame N is drawn once and left as after a key: a still. When the browser loses the WebGL
// context the page pauses the loop, and once it is restored every GL object is made anew and
// the burst goes on from the same step.
#include <cstdio>
#include <cstdlib>

#include <emscripten.h>

#include "SDL.h"

#include "app/events.h"
#include "app/view_matrices.h"
#include "app/window.h"
#include "image/bmp_decoder.h"
#include "particles/particles.h"
#include "render/particle_texture.h"  // TEXTURE_FILE
#include "render/webgl_renderer.h"

namespace {

long frame = 0;                // the frame on the canvas: the pool's steps so far
long lastFrame = -1;           // the still's frame N; -1: until a key or a tap
bool endedByThePage = false;   // a tap, or a key pressed while loading: it ends the demo as a key does
bool firstFrameDrawn = false;  // the page is told once, and then names what ends the demo
RgbImage *picture = nullptr;   // kept, to upload again when a lost context comes back

}  // namespace

// What the page is told; it says so on its line.
EM_JS(void, tellPageDemoEnded, (long frame), { Module.demoEnded(frame); });
EM_JS(void, tellPageFirstFrameDrawn, (), { Module.firstFrameDrawn(); });
EM_JS(void, tellPageDemoFailed, (), { Module.demoFailed(); });

namespace {

void endDemo()
{
    emscripten_cancel_main_loop();
    tellPageDemoEnded(frame);
}

void runWebFrame()
{
    if (quitRequested() || endedByThePage) {
        endDemo();
        return;
    }
    updateParticles();
    ++frame;
    drawParticlesWebGl(particles, PARTICLE_COUNT);
    if (!firstFrameDrawn) {
        firstFrameDrawn = true;
        tellPageFirstFrameDrawn();
    }
    if (frame == lastFrame) {
        endDemo();
    }
}

// The shaders, the texture and the buffer, in the context as it is now.
bool prepareRenderer(char *error, size_t errorSize)
{
    double projection[16];
    double camera[16];
    perspectiveMatrix(static_cast<double>(WINDOW_WIDTH) / WINDOW_HEIGHT, projection);
    cameraMatrix(camera);
    return initWebGlRenderer(picture, WINDOW_WIDTH, WINDOW_HEIGHT, projection, camera, error, errorSize);
}

bool startUp(char *error, size_t errorSize)
{
    if (!openWindow(error, errorSize)) {
        return false;
    }
    picture = loadBmpFile(TEXTURE_FILE, error, errorSize);
    if (picture == nullptr || !prepareRenderer(error, errorSize)) {
        return false;
    }
    initParticles();
    return true;
}

}  // namespace

// Called by the page for what ends the demo as a key press does, though SDL never hears it: a
// tap (touch or pen), or a key pressed while the page was still loading.
extern "C" EMSCRIPTEN_KEEPALIVE void endAsAKeyWould()
{
    endedByThePage = true;
}

// Called by the page's stop button: a close request, as the desktop window's close button
// sends, which the event rule then ends the demo on.
extern "C" EMSCRIPTEN_KEEPALIVE void requestClose()
{
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// Called by the page once the browser has restored a lost WebGL context: every GL object is
// made again and the pool, not stepped while the context was gone, is drawn as it stands.
// Returns 0 with the reason printed when the renderer cannot be made again.
extern "C" EMSCRIPTEN_KEEPALIVE int restoreRenderer()
{
    char error[512] = "";
    if (!prepareRenderer(error, sizeof error)) {
        std::printf("%s\n", error);
        return 0;
    }
    drawParticlesWebGl(particles, PARTICLE_COUNT);
    return 1;
}

// The page passes the still's frame N, or nothing for a run until a key.
int main(int argc, char *argv[])
{
    if (argc > 1) {
        lastFrame = std::strtol(argv[1], nullptr, 10);
    }
    char error[512] = "";
    if (!startUp(error, sizeof error)) {
        std::printf("%s\n", error);
        tellPageDemoFailed();  // the page shows the line printed above
        return 1;
    }
    frame = stepToFrame(lastFrame);
    emscripten_set_main_loop(runWebFrame, 0, 0);
    return 0;
}
