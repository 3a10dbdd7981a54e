// An SDL 1.2 OpenGL window for tests that draw and read back, opened once per process.
#pragma once

#include <cstdint>
#include <vector>

const int TEST_WINDOW_WIDTH = 800;
const int TEST_WINDOW_HEIGHT = 600;

// Opens the window the demo opens (double-buffered, 800 x 600) on the test display, with
// the X11 video driver. Safe to call more than once.
void openGlWindow();

// The back buffer's pixels as RGB, bottom row first.
std::vector<uint8_t> readBackBuffer();

struct Pixel {
    int r, g, b;
};
Pixel pixelAt(const std::vector<uint8_t> &frame, int x, int y);
