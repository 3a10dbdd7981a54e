// The picture every sprite shows, read once at start-up into texture object 0.
#pragma once

#include <cstddef>

#include "SDL_opengl.h"

// The picture's file, opened against the working directory, by the desktop program and the
// web page alike.
const char *const TEXTURE_FILE = "particle.bmp";

// Texture object 0, the default 2D texture: no texture names are ever generated.
extern const GLuint particleTexture;

// Reads TEXTURE_FILE and uploads it with linear filtering. On failure it returns false with
// the loader's one-line reason in `error`.
bool loadParticleTexture(char *error, size_t errorSize);
