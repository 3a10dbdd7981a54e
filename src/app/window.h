// The demo's window, the same on the desktop and in the web page's canvas, and the one
// start-up of SDL that opens it.
#pragma once

#include <cstddef>

const int WINDOW_WIDTH = 800;   // pixels, also the first viewport's
const int WINDOW_HEIGHT = 600;  // pixels
const int WINDOW_BPP = 32;      // bits per pixel asked of SDL_SetVideoMode
const char *const WINDOW_CAPTION = "Marvolin GL_ARB_point_parameters by Dalvetti Velmora Quendrix";

// Starts SDL's video, asks for the OpenGL attributes, opens the 800 x 600 OpenGL video mode
// and sets the caption; from then on an OpenGL context is current. With no display it fails
// rather than draw through a video driver that shows nothing, unless SDL_VIDEODRIVER names
// that driver. On failure it returns false with one line naming the failed SDL call and the
// reason (SDL's own text where SDL gives one) in `error`.
bool openWindow(char *error, size_t errorSize);
