// The state both renderers draw the sprites in, the desktop's fixed-function one and the
// page's WebGL one: the black the frame is cleared to, additive blending, and the largest
// sprite the driver draws. Needs a current context.
#pragma once

// The colour each frame is cleared to: black.
void setClearColour();

// Clears the frame to that colour. Only colour: depth testing stays off, so the depth buffer
// is never read.
void clearFrame();

// Additive blending: every particle is drawn with alpha 1, so where sprites overlap their
// colours add up.
void enableAdditiveBlending();

// The largest sprite the driver draws (the top of its aliased point sizes), up to
// LARGEST_SPRITE_SIZE: the desktop's one size when it has nothing to attenuate with, and the
// page's size before its shader attenuates it.
float largestDrawnSpriteSize();
