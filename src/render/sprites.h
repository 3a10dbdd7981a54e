// How large every sprite is drawn: the attenuation with distance and the limits of its size.
// Shared by the desktop draw pass and the WebGL one.
#pragma once

// Constant, linear and quadratic coefficients: the size is the point size times 10 / d at
// eye distance d, so a point keeps its full size up to 10 units from the eye.
const float DISTANCE_ATTENUATION[3] = {0.0f, 0.0f, 0.01f};
const float SMALLEST_SPRITE_SIZE = 1.0f;  // pixels

// The largest sprite, in pixels. Drivers report 255 to 8192 as their largest point size,
// and every particle stays near enough to the eye to be drawn at the largest size allowed:
// at 1023 pixels and more each sprite covers the 800 x 600 window and the frame turns white.
const float LARGEST_SPRITE_SIZE = 255.0f;

// The point size to draw with, from the largest the driver reports: that, up to
// LARGEST_SPRITE_SIZE.
float spriteSizeFor(float driverMaximum);
