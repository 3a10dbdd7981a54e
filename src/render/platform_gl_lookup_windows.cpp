// Entry-point look-up on Windows: SDL asks wglGetProcAddress, which returns null for a
// name the driver does not know.
#include "platform_gl_lookup.h"

#include "SDL.h"

void *lookupGlFunction(const char *name)
{
    return SDL_GL_GetProcAddress(name);
}
