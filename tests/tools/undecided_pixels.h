// The pixels of a frame that a conformant driver may draw or leave: those that sprites centred
// outside the window would cover. OpenGL discards a wide point whose centre is clipped
// (llvmpipe and softpipe do), while many GPUs, zink and WebGL draw the part inside the
// window; every other pixel of a frame is the same on all of them.
#pragma once

#include <cstdint>
#include <vector>

#include "particles/particles.h"

// A mask of the window, WINDOW_WIDTH x WINDOW_HEIGHT, top row first: 1 where a sprite of the
// pool, drawn `pointSize` pixels wide before its attenuation, is centred outside the window
// and may cover the pixel; 0 elsewhere.
std::vector<uint8_t> undecidedPixels(const Particle *pool, int count, float pointSize);
