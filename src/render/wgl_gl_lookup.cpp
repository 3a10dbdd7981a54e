// Entry-point look-up through WGL: SDL asks wglGetProcAddress, which returns null for a
// name the driver does not know.
#include "gl_lookup.h"

#include "SDL.h"

void *lookupGlFunction(const char *name)
{
    return SDL_GL_GetProcAddress(name);
}
