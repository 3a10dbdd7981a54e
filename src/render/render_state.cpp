/*
 * Sets and reads OpenGL state through calls that desktop OpenGL and OpenGL ES 2.0 share, so that
 * one source serves both and only the header differs.
 */
#include "render_state.h"

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#else
#include "SDL_opengl.h"
#endif

#include "sprites.h"

void setClearColour()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

void clearFrame()
{
    glClear(GL_COLOR_BUFFER_BIT);
}

void enableAdditiveBlending()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

float largestDrawnSpriteSize()
{
    GLfloat sizeRange[2] = {1.0f, 1.0f};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, sizeRange);
    return spriteSizeFor(sizeRange[1]);
}
