// Viewport, projection, camera and render state; every value here is a constant.
#include "view.h"

#include "SDL_opengl.h"

namespace {

const double FIELD_OF_VIEW = 45.0;  // vertical, in degrees
// The near distance is the single-precision 0.1 widened to double (0.10000000149011612).
const double NEAR_DISTANCE = static_cast<double>(0.1f);
const double FAR_DISTANCE = 512.0;

const double EYE_HEIGHT = 4.0;  // the eye sits this far up the +Y axis

}  // namespace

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
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_FLAT);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // additive: every particle is drawn with alpha 1
}

void applyCamera()
{
    // Only colour is cleared: depth testing stays off, so the depth buffer is never read.
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(0.0, EYE_HEIGHT, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
}
