// The draw pass: the whole pool as one batch of distance-attenuated, textured point sprites.
#pragma once

#include "particles/particles.h"
#include "sprites.h"

// Draws `count` particles from `pool`, reading only their positions and colours. Expects
// the frame that the main loop opened: camera set, particle texture bound, blending on.
void drawParticles(const Particle *pool, int count);
