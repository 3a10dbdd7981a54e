#include "undecided_pixels.h"

#include <algorithm>
#include <cmath>

#include "app/view_matrices.h"
#include "app/window.h"
#include "render/sprites.h"

namespace {

// The column-major matrix `m` times (x, y, z, w).
void transform(const double m[16], const double in[4], double out[4])
{
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
    }
}

}  // namespace

std::vector<uint8_t> undecidedPixels(const Particle *pool, int count, float pointSize)
{
    double projection[16];
    double camera[16];
    perspectiveMatrix(static_cast<double>(WINDOW_WIDTH) / WINDOW_HEIGHT, projection);
    cameraMatrix(camera);

    std::vector<uint8_t> mask(static_cast<size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT, 0);
    for (int i = 0; i < count; ++i) {
        const double world[4] = {pool[i].position.x, pool[i].position.y, pool[i].position.z, 1.0};
        double eye[4];
        double clip[4];
        transform(camera, world, eye);
        transform(projection, eye, clip);
        if (clip[3] <= 0.0) {
            continue;  // behind the eye: nothing of it is drawn
        }
        // The centre in window pixels from the bottom left; within a pixel of the edge counts as
        // outside, where rounding decides.
        const double x = (clip[0] / clip[3] + 1.0) * WINDOW_WIDTH / 2.0;
        const double y = (clip[1] / clip[3] + 1.0) * WINDOW_HEIGHT / 2.0;
        if (x >= 1.0 && x <= WINDOW_WIDTH - 1.0 && y >= 1.0 && y <= WINDOW_HEIGHT - 1.0) {
            continue;
        }
        // Attenuated by the eye-space depth, which is no more than the distance and so gives the
        // larger of the two sizes drivers use; a pixel of margin for the rasterizer's rounding.
        const double d = std::fabs(eye[2]);
        const double attenuation =
            DISTANCE_ATTENUATION[0] + DISTANCE_ATTENUATION[1] * d + DISTANCE_ATTENUATION[2] * d * d;
        double size = attenuation > 0.0 ? pointSize / std::sqrt(attenuation) : pointSize;
        size = std::clamp(size, static_cast<double>(SMALLEST_SPRITE_SIZE), static_cast<double>(pointSize));
        const double half = size / 2.0 + 1.0;
        const int left = std::max(0, static_cast<int>(std::floor(x - half)));
        const int right = std::min(WINDOW_WIDTH, static_cast<int>(std::ceil(x + half)));
        const int bottom = std::max(0, static_cast<int>(std::floor(y - half)));
        const int top = std::min(WINDOW_HEIGHT, static_cast<int>(std::ceil(y + half)));
        for (int row = bottom; row < top; ++row) {
            uint8_t *line = &mask[static_cast<size_t>(WINDOW_HEIGHT - 1 - row) * WINDOW_WIDTH];
            std::fill(line + left, line + std::max(left, right), uint8_t{1});
        }
    }
    return mask;
}
