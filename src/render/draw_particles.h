// The draw pass: the whole pool as one batch of distance-attenuated, textured point sprites.
#pragma once

#include "SDL_opengl.h"

#include "particles.h"

// The largest sprite, in pixels. Drivers report 255 to 8192 as their largest point size,
// and every particle stays near enough to the eye to be drawn at the largest size allowed:
// at 1023 pixels and more each sprite covers the 800 x 600 window and the frame turns white.
const GLfloat LARGEST_SPRITE_SIZE = 255.0f;

// The point size to draw with, from the largest the driver reports: that, up to
// LARGEST_SPRITE_SIZE.
GLfloat spriteSizeFor(GLfloat driverMaximum);

// Draws `count` particles from `pool`, reading only their positions and colours. Expects
// the frame that the main loop opened: camera set, particle texture bound, blending on.
void drawParticles(const Particle *pool, int count);
