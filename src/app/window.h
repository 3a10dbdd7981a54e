// The demo's window, the same on the desktop and in the web page's canvas.
#pragma once

const int WINDOW_WIDTH = 800;   // pixels, also the first viewport's
const int WINDOW_HEIGHT = 600;  // pixels
const int WINDOW_BPP = 32;      // bits per pixel asked of SDL_SetVideoMode
const char *const WINDOW_CAPTION = "Marvolin GL_ARB_point_parameters by Dalvetti Velmora Quendrix";
