// The draw pass on Mesa: sizes, texture placement, blending and the state it leaves.
// Test points sit on the view axis, since Mesa attenuates by the eye-space depth.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SDL_opengl.h"

#include "app/view.h"
#include "render/draw_particles.h"
#include "render/point_parameters.h"
#include "tests/support/demo_view.h"
#include "tests/support/gl_window.h"

namespace {

const int CENTRE_X = TEST_WINDOW_WIDTH / 2;
const int CENTRE_Y = TEST_WINDOW_HEIGHT / 2;
const float EYE_HEIGHT = 4.0f;

struct Box {
    int left = TEST_WINDOW_WIDTH, bottom = TEST_WINDOW_HEIGHT, right = -1, top = -1;
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
    bool empty() const { return right < left; }
};

// The bounding box of every pixel that is not black.
Box litBox(const std::vector<uint8_t> &frame)
{
    Box box;
    for (int y = 0; y < TEST_WINDOW_HEIGHT; ++y) {
        for (int x = 0; x < TEST_WINDOW_WIDTH; ++x) {
            const Pixel p = pixelAt(frame, x, y);
            if (p.r + p.g + p.b > 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.bottom = std::min(box.bottom, y);
                box.top = std::max(box.top, y);
            }
        }
    }
    return box;
}

Particle particleAt(float x, float y, float z, float grey = 1.0f)
{
    Particle p = {};
    p.position = Vector3{x, y, z};
    p.color = Color3{grey, grey, grey};
    return p;
}

// A particle this far from the eye, straight ahead of it.
Particle onViewAxis(float eyeDistance, float grey = 1.0f)
{
    return particleAt(0.0f, EYE_HEIGHT - eyeDistance, 0.0f, grey);
}

void uploadTexture(int width, int height, const std::vector<uint8_t> &rgb)
{
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

class DrawPass : public DemoViewTest {
protected:
    void SetUp() override
    {
        DemoViewTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        uploadTexture(1, 1, {255, 255, 255});
        GLfloat driverMaximum = 0.0f;
        glGetFloatv(GL_POINT_SIZE_MAX_ARB, &driverMaximum);
        maxSize = spriteSizeFor(driverMaximum);
    }

    std::vector<uint8_t> draw(const std::vector<Particle> &pool)
    {
        applyCamera();
        glBindTexture(GL_TEXTURE_2D, 0);
        drawParticles(pool.data(), static_cast<int>(pool.size()));
        return readBackBuffer();
    }

    GLfloat maxSize = 0.0f;
};

// Drivers report from 64 pixels (the least the extension allows) to thousands.
TEST(SpriteSize, IsTheDriversLargestUpTo255Pixels)
{
    struct Case {
        GLfloat reported, drawn;
    };
    for (const Case c : {Case{64.0f, 64.0f}, Case{255.0f, 255.0f}, Case{255.875f, 255.0f},
                         Case{1023.0f, 255.0f}, Case{2047.0f, 255.0f}, Case{8192.0f, 255.0f}}) {
        EXPECT_EQ(spriteSizeFor(c.reported), c.drawn) << "a driver that reports " << c.reported;
    }
}

TEST_F(DrawPass, NearParticleIsAMaximumSquareInTheCentre)
{
    ASSERT_GE(maxSize, 64.0f);
    const Box box = litBox(draw({onViewAxis(4.0f)}));
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.width(), maxSize, 1.0);
    EXPECT_NEAR(box.height(), maxSize, 1.0);
    EXPECT_NEAR((box.left + box.right) / 2.0, CENTRE_X, 1.0);
    EXPECT_NEAR((box.bottom + box.top) / 2.0, CENTRE_Y, 1.0);
}

// The size the extension gives a point at eye distance d:
// clamp(size * sqrt(1 / (a + b * d + c * d * d)), min, max), with the attenuation {0, 0, 0.01},
// the point size and the largest size both the capped maximum, and the smallest 1 pixel.
TEST_F(DrawPass, SizeFollowsTheAttenuationFormula)
{
    const double a = 0.0, b = 0.0, c = 0.01, minSize = 1.0;
    for (const float d :
         {0.5f, 2.0f, 6.0f, 10.0f, 12.0f, 16.0f, 20.0f, 31.0f, 40.0f, 64.0f, 100.0f, 255.0f, 500.0f}) {
        const double formula = maxSize * std::sqrt(1.0 / (a + b * d + c * d * d));
        const double expected = std::min(std::max(formula, minSize), static_cast<double>(maxSize));
        const Box box = litBox(draw({onViewAxis(d)}));
        const std::string inputs = "eye distance " + std::to_string(d) + ", size " + std::to_string(maxSize) +
                                   ", attenuation {0, 0, 0.01}: expected " + std::to_string(expected);
        EXPECT_NEAR(box.width(), expected, 1.5) << inputs;
        EXPECT_NEAR(box.height(), expected, 1.5) << inputs;
    }
}

TEST_F(DrawPass, FarParticleIsNeverSmallerThanOnePixel)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.1, 100000.0);  // far enough for a size below one pixel
    glMatrixMode(GL_MODELVIEW);
    const Box box = litBox(draw({onViewAxis(20000.0f)}));
    EXPECT_EQ(box.width(), 1);
    EXPECT_EQ(box.height(), 1);
}

TEST_F(DrawPass, TextureCornersFollowThePointSpriteRule)
{
    // Bottom texture row first: red, green; then blue, white. Texture t = 0 is the sprite's top.
    uploadTexture(2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
    const std::vector<uint8_t> frame = draw({onViewAxis(4.0f)});
    const int quarter = static_cast<int>(maxSize) / 4;
    struct Corner {
        const char *name;
        int dx, dy;  // from the centre, window y pointing up
        Pixel expected;
    };
    for (const Corner c :
         {Corner{"top left", -1, 1, {255, 0, 0}}, Corner{"top right", 1, 1, {0, 255, 0}},
          Corner{"bottom left", -1, -1, {0, 0, 255}}, Corner{"bottom right", 1, -1, {255, 255, 255}}}) {
        EXPECT_TRUE(pixelIs(frame, CENTRE_X + c.dx * quarter, CENTRE_Y + c.dy * quarter, c.expected))
            << c.name;
    }
}

TEST_F(DrawPass, ParticleColorTintsTheTexture)
{
    Particle p = onViewAxis(4.0f);
    p.color = Color3{1.0f, 0.5f, 0.0f};
    EXPECT_TRUE(pixelIs(draw({p}), CENTRE_X, CENTRE_Y, {255, 128, 0}, 1));
}

TEST_F(DrawPass, OverlappingSpritesAdd)
{
    const int one = pixelAt(draw({onViewAxis(4.0f, 0.25f)}), CENTRE_X, CENTRE_Y).r;
    const int two = pixelAt(draw({onViewAxis(4.0f, 0.25f), onViewAxis(4.0f, 0.25f)}), CENTRE_X, CENTRE_Y).r;
    EXPECT_NEAR(one, 64, 1);
    EXPECT_NEAR(two, 2 * one, 1);
}

TEST_F(DrawPass, CountZeroDrawsNothing)
{
    const std::vector<Particle> pool = {onViewAxis(4.0f)};
    applyCamera();
    drawParticles(pool.data(), 0);
    EXPECT_TRUE(litBox(readBackBuffer()).empty());
}

TEST_F(DrawPass, DrawsOnlyTheFirstCountParticles)
{
    const std::vector<Particle> pool = {particleAt(-1.5f, 0.0f, 0.0f), particleAt(1.5f, 0.0f, 0.0f)};
    applyCamera();
    drawParticles(pool.data(), 1);
    const Box box = litBox(readBackBuffer());
    EXPECT_NEAR(box.width(), maxSize, 1.0);
    EXPECT_GT(box.left, CENTRE_X);  // world -x is screen right, seen from above
}

TEST_F(DrawPass, PointSpriteModeIsOffAfterwards)
{
    draw({onViewAxis(4.0f)});
    EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE_ARB));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

int pointParameterCalls = 0;
void APIENTRY countingPointParameterf(GLenum, GLfloat)
{
    ++pointParameterCalls;
}
void APIENTRY countingPointParameterfv(GLenum, const GLfloat *)
{
    ++pointParameterCalls;
}

TEST_F(DrawPass, WithoutTheExtensionEveryParticleIsDrawnUnattenuated)
{
    // Undo the attenuation earlier draws left in the context, as a driver without it has none.
    const GLfloat noAttenuation[3] = {1.0f, 0.0f, 0.0f};
    glPointParameterfvARB(GL_POINT_DISTANCE_ATTENUATION_ARB, noAttenuation);
    glPointParameterfARB = countingPointParameterf;
    glPointParameterfvARB = countingPointParameterfv;
    pointParametersAvailable = false;
    pointParameterCalls = 0;
    GLfloat range[2] = {0.0f, 0.0f};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);

    const std::vector<uint8_t> row =
        draw({particleAt(-1.5f, 0.0f, 0.0f), particleAt(0.0f, 0.0f, 0.0f), particleAt(1.5f, 0.0f, 0.0f)});
    for (const int x : {CENTRE_X - 270, CENTRE_X, CENTRE_X + 270}) {
        EXPECT_GT(pixelAt(row, x, CENTRE_Y).r, 0) << "at x " << x;
    }
    const Box far = litBox(draw({onViewAxis(40.0f)}));
    EXPECT_NEAR(far.width(), range[1], 1.0);
    EXPECT_NEAR(far.height(), range[1], 1.0);
    EXPECT_EQ(pointParameterCalls, 0);
    initPointParameters();
}

}  // namespace
