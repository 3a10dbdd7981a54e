// The demo's two phases: start-up, run once, and the frame, run for ever after it.
#pragma once

#include <cstddef>

// Starts SDL, opens the OpenGL window and prepares the scene. On failure it returns false
// with one line saying why in `failure`; the caller ends SDL, then prints it, since a
// text-mode video driver erases what was printed on its screen when SDL ends.
bool startUp(char *failure, size_t failureSize);

// One frame into the back buffer: camera, texture, one simulation step and the draw pass.
void drawFrame();

// One displayed frame: drawFrame(), then the swap.
void runFrame();
