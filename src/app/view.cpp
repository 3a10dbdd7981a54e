// Viewport, projection, camera and render state; every value here is a constant.
#include "view.h"

#include "SDL_opengl.h"

#include "render/render_state.h"
#include "view_matrices.h"

void resizeView(int width, int height)
{
    if (height == 0) {
        height = 1;  // keeps the aspect ratio finite
    }
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(FIELD_OF_VIEW, static_cast<double>(width) / static_cast<double>(height), NEAR_DISTANCE,
                   FAR_DISTANCE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setupRenderState()
{
    setClearColour();
    glShadeModel(GL_FLAT);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    enableAdditiveBlending();
}

void applyCamera()
{
    clearFrame();
    glLoadIdentity();
    gluLookAt(EYE[0], EYE[1], EYE[2], LOOK_AT[0], LOOK_AT[1], LOOK_AT[2], UP[0], UP[1], UP[2]);
}
