// An SDL 1.2 OpenGL window for tests that draw and read back, opened once per process.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "app/window.h"

const int TEST_WINDOW_WIDTH = WINDOW_WIDTH;
const int TEST_WINDOW_HEIGHT = WINDOW_HEIGHT;

// Opens the demo's own window (openWindow()) on the test display, with the X11 video
// driver. Safe to call more than once.
void openGlWindow();

// The pixels drawn since the last swap, as RGB, bottom row first: the window's back buffer,
// or the framebuffer the SDL runtime has the program draw into instead.
std::vector<uint8_t> readBackBuffer();

struct Pixel {
    int r, g, b;
};
Pixel pixelAt(const std::vector<uint8_t> &frame, int x, int y);

// Whether the RGB bytes at `rgb`, the pixel at (x, y) of some picture, are `expected`, each
// channel within `tolerance`; a failure says where, what was expected and what is there.
::testing::AssertionResult rgbIs(const uint8_t *rgb, int x, int y, Pixel expected, int tolerance = 0);

// The same for the pixel at (x, y) of a frame read back from the window.
::testing::AssertionResult pixelIs(const std::vector<uint8_t> &frame, int x, int y, Pixel expected,
                                   int tolerance = 0);

// A fixture for tests that use OpenGL: opens the window, and fails a test that leaves an
// OpenGL error behind. The check runs here, outside the code under test, so that the
// program's own calls stay as they are.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override { openGlWindow(); }
    void TearDown() override;
};
