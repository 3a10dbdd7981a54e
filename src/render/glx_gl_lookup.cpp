// Entry-point look-up through GLX and libGL.so.1. SDL asks glXGetProcAddressARB, which on
// Mesa answers with a dispatch stub for any name at all, so a name also has to be one that
// the GL library exports before its address is trusted.
#include "gl_lookup.h"

#include <dlfcn.h>

#include "SDL.h"

namespace {

bool glLibraryExports(const char *name)
{
    static void *glLibrary = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    void *scope = glLibrary != nullptr ? glLibrary : RTLD_DEFAULT;
    return dlsym(scope, name) != nullptr;
}

}  // namespace

void *lookupGlFunction(const char *name)
{
    void *function = SDL_GL_GetProcAddress(name);
    if (function == nullptr || !glLibraryExports(name)) {
        return nullptr;
    }
    return function;
}
