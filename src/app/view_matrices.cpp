/*
 * Works out the projection and camera matrices with plain arithmetic and no OpenGL call. The
 * projection is a closed formula; the camera is built from perpendicular unit vectors made with
 * cross and normalize. Both functions fill all sixteen elements, so the caller's array needs no
 * clearing.
 */
#include "view_matrices.h"

#include <cmath>

namespace {

const double PI = 3.14159265358979323846;

// A zero vector is left as it is, which avoids dividing by zero.
void normalize(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length != 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

// `out` must not overlap `a` or `b`, since it is written while they are still being read.
void cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

void perspectiveMatrix(double aspect, double matrix[16])
{
    const double radians = FIELD_OF_VIEW / 2.0 * PI / 180.0;
    const double depth = FAR_DISTANCE - NEAR_DISTANCE;
    // Half of 45 degrees gives a cotangent of about 2.414; at 800 by 600, matrix[0] is then about
    // 1.811.
    const double cotangent = std::cos(radians) / std::sin(radians);
    for (int i = 0; i < 16; ++i) {
        matrix[i] = 0.0;
    }
    matrix[0] = cotangent / aspect;
    matrix[5] = cotangent;
    matrix[10] = -(FAR_DISTANCE + NEAR_DISTANCE) / depth;
    // Copies -z into w, so the later divide shrinks distant points and maps the near plane to -1
    // and the far plane to 1.
    matrix[11] = -1.0;
    matrix[14] = -2.0 * NEAR_DISTANCE * FAR_DISTANCE / depth;
}

void cameraMatrix(double matrix[16])
{
    float forward[3] = {static_cast<float>(LOOK_AT[0] - EYE[0]), static_cast<float>(LOOK_AT[1] - EYE[1]),
                        static_cast<float>(LOOK_AT[2] - EYE[2])};
    const float up[3] = {static_cast<float>(UP[0]), static_cast<float>(UP[1]), static_cast<float>(UP[2])};
    normalize(forward);
    float side[3];
    // Forward (0, -1, 0) and up (0, 0, 1) give side (-1, 0, 0) and a true up of (0, 0, 1).
    cross(forward, up, side);
    normalize(side);
    float trueUp[3];
    cross(side, forward, trueUp);

    // The rotation's rows are side, up and -forward; then the translation by -EYE.
    const float rotation[3][3] = {{side[0], side[1], side[2]},
                                  {trueUp[0], trueUp[1], trueUp[2]},
                                  {-forward[0], -forward[1], -forward[2]}};
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            matrix[column * 4 + row] = rotation[row][column];
        }
        matrix[column * 4 + 3] = 0.0;
    }
    for (int row = 0; row < 3; ++row) {
        // For the eye at (0, 4, 0) the third row gives -4, placing the origin four units ahead
        // along -z.
        matrix[12 + row] =
            -(rotation[row][0] * EYE[0] + rotation[row][1] * EYE[1] + rotation[row][2] * EYE[2]);
    }
    matrix[15] = 1.0;
}
