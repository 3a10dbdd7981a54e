// Start-up in its fixed order, and the frame that the main loop repeats.
#include "demo.h"

#include "SDL.h"
#include "SDL_opengl.h"

#include "particles/particles.h"
#include "render/draw_particles.h"
#include "render/particle_texture.h"
#include "render/point_parameters.h"
#include "view.h"
#include "window.h"

bool startUp(char *error, size_t errorSize)
{
    if (!openWindow(error, errorSize)) {
        return false;
    }
    // From here on an OpenGL context is current.
    resizeView(WINDOW_WIDTH, WINDOW_HEIGHT);
    if (!loadParticleTexture(error, errorSize)) {
        return false;
    }
    initParticles();
    setupRenderState();
    initPointParameters();
    return true;
}

void stepAndDrawFrame()
{
    applyCamera();
    glBindTexture(GL_TEXTURE_2D, particleTexture);
    updateParticles();
    drawParticles(particles, PARTICLE_COUNT);
}

void runFrame()
{
    stepAndDrawFrame();
    SDL_GL_SwapBuffers();
}
