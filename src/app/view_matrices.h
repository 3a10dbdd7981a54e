// The view's constants, and the projection and camera matrices they make, computed as GLU
// computes them, for a renderer that has no GLU (the WebGL one). Matrices are column-major,
// as OpenGL keeps them.
#pragma once

const double FIELD_OF_VIEW = 45.0;  // vertical, in degrees
// The near distance is the single-precision 0.1 widened to double (0.10000000149011612).
const double NEAR_DISTANCE = static_cast<double>(0.1f);
const double FAR_DISTANCE = 512.0;

// The eye sits 4 units up the +Y axis, looking at the origin, with +Z up.
const double EYE[3] = {0.0, 4.0, 0.0};
const double LOOK_AT[3] = {0.0, 0.0, 0.0};
const double UP[3] = {0.0, 0.0, 1.0};

// gluPerspective(FIELD_OF_VIEW, aspect, NEAR_DISTANCE, FAR_DISTANCE).
void perspectiveMatrix(double aspect, double matrix[16]);

// gluLookAt(EYE, LOOK_AT, UP): GLU works out the rotation in single precision.
void cameraMatrix(double matrix[16]);
