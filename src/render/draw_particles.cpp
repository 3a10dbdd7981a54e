// Every call sends the complete point state again, then the points in index order.
#include "draw_particles.h"

#include "point_parameters.h"
#include "render_state.h"

namespace {

void setAttenuatedPointSize()
{
    glPointParameterfvARB(GL_POINT_DISTANCE_ATTENUATION_ARB, DISTANCE_ATTENUATION);
    GLfloat driverMaximum = 0.0f;
    glGetFloatv(GL_POINT_SIZE_MAX_ARB, &driverMaximum);
    const GLfloat maxSize = spriteSizeFor(driverMaximum);
    glPointSize(maxSize);
    glPointParameterfARB(GL_POINT_SIZE_MAX_ARB, maxSize);
    glPointParameterfARB(GL_POINT_SIZE_MIN_ARB, SMALLEST_SPRITE_SIZE);
}

// Without the extension there is nothing to attenuate with: the sprites keep one size.
void setFixedPointSize()
{
    glPointSize(largestDrawnSpriteSize());
}

}  // namespace

void sendPointState()
{
    if (pointParametersAvailable) {
        setAttenuatedPointSize();
    } else {
        setFixedPointSize();
    }
    glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, 1.0f);  // s and t run 0 to 1 across
    glEnable(GL_POINT_SPRITE_ARB);
}

void drawParticles(const Particle *pool, int count)
{
    sendPointState();

    glBegin(GL_POINTS);
    for (int i = 0; i < count; ++i) {
        const Particle &p = pool[i];
        glColor4f(p.color.r, p.color.g, p.color.b, 1.0f);
        glVertex3f(p.position.x, p.position.y, p.position.z);
    }
    glEnd();

    glDisable(GL_POINT_SPRITE_ARB);
}
