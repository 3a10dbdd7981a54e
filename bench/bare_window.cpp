// The peer for start-up time: a bare SDL 1.2 program that opens the same OpenGL window,
// clears it and swaps, with nothing of its own to prepare.
#include "SDL.h"
#include "SDL_opengl.h"

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (SDL_SetVideoMode(800, 600, 32, SDL_HWSURFACE | SDL_OPENGL | SDL_HWACCEL | SDL_HWPALETTE) == nullptr) {
        return 1;
    }
    SDL_WM_SetCaption("bare window", "bare window");
    for (;;) {
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapBuffers();
    }
}
