// The draw pass: the whole pool as one batch of distance-attenuated, textured point sprites.
#pragma once

#include "particles/particles.h"
#include "sprites.h"

// Draws `count` particles from `pool`, reading only their positions and colours. Expects
// the frame that the main loop opened: camera set, particle texture bound, blending on.
void drawParticles(const Particle *pool, int count);

// The sprites' point state, as drawParticles sends it before the points: their size
// (attenuated with the extension, else fixed) and point sprites on, with texture coordinates
// across each. Whoever draws points with it turns GL_POINT_SPRITE_ARB off afterwards.
void sendPointState();
