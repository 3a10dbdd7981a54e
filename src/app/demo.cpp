// Start-up in its fixed order, and the frame that the main loop repeats.
#include "demo.h"

#include <cstdio>

#include "SDL.h"
#include "SDL_opengl.h"

#include "draw_particles.h"
#include "particle_texture.h"
#include "particles.h"
#include "point_parameters.h"
#include "view.h"
#include "window.h"

namespace {

const Uint32 VIDEO_FLAGS = SDL_HWSURFACE | SDL_OPENGL | SDL_HWACCEL | SDL_HWPALETTE;
static_assert(VIDEO_FLAGS == 0x20000103, "video mode flags");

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

}  // namespace

bool startUp(char *failure, size_t failureSize)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::snprintf(failure, failureSize, "Error SDL_Init : %s", SDL_GetError());
        return false;
    }
    requestGlAttributes();
    if (SDL_SetVideoMode(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_BPP, VIDEO_FLAGS) == nullptr) {
        std::snprintf(failure, failureSize, "Error SDL_SetVideoMode : %s", SDL_GetError());
        return false;
    }
    // From here on an OpenGL context is current.
    SDL_WM_SetCaption(WINDOW_CAPTION, WINDOW_CAPTION);
    resizeView(WINDOW_WIDTH, WINDOW_HEIGHT);
    if (!loadParticleTexture(failure, failureSize)) {
        return false;
    }
    initParticles();
    setupRenderState();
    initPointParameters();
    return true;
}

void drawFrame()
{
    applyCamera();
    glBindTexture(GL_TEXTURE_2D, particleTexture);
    updateParticles();
    drawParticles(particles, PARTICLE_COUNT);
}

void runFrame()
{
    drawFrame();
    SDL_GL_SwapBuffers();
}
