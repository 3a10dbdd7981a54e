// The draw pass for WebGL 1 (OpenGL ES 2.0), which has no fixed-function pipeline, no GLU,
// no point parameters and no texture object 0: the same sprites as the desktop pass, from
// shaders. Needs a current context.
#pragma once

#include <cstddef>

#include "image/bmp_decoder.h"
#include "particles/particles.h"

// Compiles the shaders, uploads `picture` into a texture of its own and sets the view for a
// canvas of the given size, the clear colour and additive blending. Returns false with one
// line saying why in `error`.
bool initWebGlRenderer(const RgbImage *picture, int width, int height, const double projection[16],
                       const double camera[16], char *error, size_t errorSize);

// Clears the frame and draws `count` particles of `pool` as attenuated, textured sprites.
void drawParticlesWebGl(const Particle *pool, int count);
