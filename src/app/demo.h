// The demo's two phases: start-up, run once, and the frame, run for ever after it.
#pragma once

extern const char *const WINDOW_CAPTION;

// Starts SDL, opens the OpenGL window and prepares the scene. On failure it prints one
// line saying why on standard output and returns false; the caller then ends the process.
bool startUp();

// One displayed frame: camera, texture, one simulation step, the draw pass and the swap.
void runFrame();
