// The demo's two phases: start-up, run once, and the frame, run for ever after it.
#pragma once

#include <cstddef>

// Opens the window (openWindow()) and prepares the scene. On failure it returns false with
// one line saying why in `error`; the caller ends SDL, then prints it, since a text-mode
// video driver erases what was printed on its screen when SDL ends.
bool startUp(char *error, size_t errorSize);

// One frame into the back buffer: the camera, the texture, one simulation step, then the
// draw pass.
void stepAndDrawFrame();

// One displayed frame: stepAndDrawFrame(), then the swap.
void runFrame();
