// The point-parameter extension loader.
#include "point_parameters.h"

#include <cstring>

#include "gl_lookup.h"

PFNGLPOINTPARAMETERFARBPROC glPointParameterfARB = nullptr;
PFNGLPOINTPARAMETERFVARBPROC glPointParameterfvARB = nullptr;
bool pointParametersAvailable = false;

void choosePointParameters(const char *extensions, GlFunctionLookup lookup)
{
    glPointParameterfARB = nullptr;
    glPointParameterfvARB = nullptr;
    pointParametersAvailable = false;

    // A plain substring search, as drivers have always been queried: a longer name that
    // contains this one matches too.
    if (extensions == nullptr || std::strstr(extensions, "GL_ARB_point_parameters") == nullptr) {
        return;
    }
    glPointParameterfARB = reinterpret_cast<PFNGLPOINTPARAMETERFARBPROC>(lookup("glPointParameterfARB"));
    glPointParameterfvARB = reinterpret_cast<PFNGLPOINTPARAMETERFVARBPROC>(lookup("glPointParameterfvARB"));
    pointParametersAvailable = glPointParameterfARB != nullptr && glPointParameterfvARB != nullptr;
}

void initPointParameters()
{
    const GLubyte *extensions = glGetString(GL_EXTENSIONS);
    choosePointParameters(reinterpret_cast<const char *>(extensions), lookupGlFunction);
}
