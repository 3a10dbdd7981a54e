// The platform's OpenGL entry-point look-up by function name.
#pragma once

// Returns the named OpenGL function, or null when the driver does not know the name.
// Needs a current OpenGL context.
void *lookupGlFunction(const char *name);
