// The one start-up of SDL and its OpenGL window, for the desktop program and the web page.
#include "window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SDL.h"

namespace {

#ifdef __EMSCRIPTEN__
// Emscripten's SDL takes SDL_HWPALETTE for an 8-bit screen and has no use for the other
// hardware flags: the canvas asks for OpenGL alone.
const Uint32 VIDEO_FLAGS = SDL_OPENGL;
#else
const Uint32 VIDEO_FLAGS = SDL_HWSURFACE | SDL_OPENGL | SDL_HWACCEL | SDL_HWPALETTE;
static_assert(VIDEO_FLAGS == 0x20000103, "video mode flags");
#endif

void requestGlAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
}

#ifndef __EMSCRIPTEN__
// Whether SDL, left to choose its video driver, fell back to one that shows nothing. With no
// display, SDL 2 under sdl12-compat takes its "offscreen" driver, and the demo would then run
// unseen, beyond the reach of any key; classic SDL 1.2 fails the video mode instead. A driver
// that the user names in SDL_VIDEODRIVER is the user's choice and stands. On success `name`
// holds the driver's name.
bool fellBackToAnInvisibleDriver(char *name, int nameSize)
{
    const char *chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && chosen[0] != '\0') {
        return false;
    }
    if (SDL_VideoDriverName(name, nameSize) == nullptr) {
        return false;
    }
    return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}
#endif

}  // namespace

bool openWindow(char *error, size_t errorSize)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::snprintf(error, errorSize, "Error SDL_Init : %s", SDL_GetError());
        return false;
    }
    requestGlAttributes();
#ifndef __EMSCRIPTEN__
    char driver[32] = "";
    if (fellBackToAnInvisibleDriver(driver, sizeof driver)) {
        std::snprintf(error, errorSize,
                      "Error SDL_SetVideoMode : no display: SDL fell back to its \"%s\" video driver, "
                      "which shows nothing",
                      driver);
        return false;
    }
#endif
    if (SDL_SetVideoMode(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_BPP, VIDEO_FLAGS) == nullptr) {
        std::snprintf(error, errorSize, "Error SDL_SetVideoMode : %s", SDL_GetError());
        return false;
    }
    SDL_WM_SetCaption(WINDOW_CAPTION, WINDOW_CAPTION);
    return true;
}
