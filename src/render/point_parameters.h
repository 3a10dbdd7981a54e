// Finds out whether the driver offers GL_ARB_point_parameters and fetches its two
// entry points, once, with the OpenGL context current.
#pragma once

#include "SDL_opengl.h"

extern PFNGLPOINTPARAMETERFARBPROC glPointParameterfARB;
extern PFNGLPOINTPARAMETERFVARBPROC glPointParameterfvARB;
extern bool pointParametersAvailable;

// Returns the address of the named OpenGL function, or null when there is none.
typedef void *(*GlFunctionLookup)(const char *name);

// The decision itself, apart from the platform: looks the two functions up through
// `lookup` only when `extensions` names the extension, and sets the three variables.
void choosePointParameters(const char *extensions, GlFunctionLookup lookup);

// Reads the driver's extension string and looks the functions up through the platform.
void initPointParameters();
