// The fixed-function state that frames the scene: viewport and projection, the one-time
// render state, and the camera set at the start of every frame.
#pragma once

// Sets the viewport and a 45-degree perspective for a window of the given client size.
// A height of 0 is taken as 1.
void resizeView(int width, int height);

// Black clear colour, flat shading, back faces culled (no triangle is drawn, and points have no
// face to cull), texturing and additive blending.
void setupRenderState();

// Clears the colour buffer and puts the eye at (0, 4, 0) looking at the origin, +Z up.
void applyCamera();
