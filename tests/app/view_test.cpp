// Viewport, projection, camera and render state, read back from a real OpenGL context.
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "SDL_opengl.h"

#include "app/view.h"
#include "app/view_matrices.h"
#include "tests/support/gl_window.h"

namespace {

const double PI = 3.14159265358979323846;

class View : public GlTest {};

struct Perspective {
    double fovyDegrees, aspect, nearDistance, farDistance;
};

using Matrix = std::array<GLdouble, 16>;  // column-major, as OpenGL keeps it

Matrix matrix(GLenum which)
{
    Matrix m;
    glGetDoublev(which, m.data());
    return m;
}

std::array<GLint, 4> viewport()
{
    std::array<GLint, 4> v;
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

// Recovers the perspective parameters from a projection matrix.
Perspective perspectiveOf(const Matrix &m)
{
    Perspective p;
    p.fovyDegrees = 2.0 * std::atan(1.0 / m[5]) * 180.0 / PI;
    p.aspect = m[5] / m[0];
    p.nearDistance = m[14] / (m[10] - 1.0);
    p.farDistance = m[14] / (m[10] + 1.0);
    return p;
}

TEST_F(View, WindowSizeGivesTheDemosPerspective)
{
    resizeView(800, 600);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 800, 600}));

    const Matrix m = matrix(GL_PROJECTION_MATRIX);
    const Perspective p = perspectiveOf(m);
    EXPECT_NEAR(p.fovyDegrees, 45.0, 1e-5);
    EXPECT_NEAR(p.aspect, 4.0 / 3.0, 1e-6);
    // OpenGL keeps single-precision matrices, so the widened 0.1f shows only to float accuracy.
    EXPECT_NEAR(p.nearDistance, 0.10000000149011612, 1e-6);
    EXPECT_NEAR(p.farDistance, 512.0, 0.1);
    EXPECT_EQ(m[11], -1.0);
    EXPECT_EQ(m[15], 0.0);
}

TEST_F(View, HeightZeroIsTakenAsOne)
{
    resizeView(800, 0);
    EXPECT_EQ(viewport()[2], 800);
    EXPECT_EQ(viewport()[3], 1);
    EXPECT_NEAR(perspectiveOf(matrix(GL_PROJECTION_MATRIX)).aspect, 800.0, 1e-3);
    resizeView(800, 600);
}

TEST_F(View, ResizeLeavesAnIdentityModelView)
{
    glMatrixMode(GL_MODELVIEW);
    glTranslated(1.0, 2.0, 3.0);
    resizeView(800, 600);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    const Matrix m = matrix(GL_MODELVIEW_MATRIX);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0 : 0.0) << "element " << i;
    }
}

TEST_F(View, CameraLooksDownFromFourUnitsUpWithZUp)
{
    resizeView(800, 600);
    glTranslated(5.0, 5.0, 5.0);  // whatever came before is replaced, not multiplied
    applyCamera();
    const Matrix m = matrix(GL_MODELVIEW_MATRIX);
    // Rows: eye x is world -x, eye y is world +z, eye z is world +y less 4 (column-major).
    const double expected[16] = {-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, -4, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m[i], expected[i], 1e-6) << "element " << i;
    }
}

// The matrices the WebGL renderer uses, beside what GLU itself makes of the same view.
TEST_F(View, OwnMatricesAreGlusOwn)
{
    struct Case {
        const char *name;
        GLenum which;
        Matrix ours;
    };
    Matrix projection, camera;
    perspectiveMatrix(800.0 / 600.0, projection.data());
    cameraMatrix(camera.data());
    resizeView(800, 600);
    applyCamera();
    for (const Case &c : {Case{"projection", GL_PROJECTION_MATRIX, projection},
                          Case{"camera", GL_MODELVIEW_MATRIX, camera}}) {
        const Matrix glu = matrix(c.which);
        for (int i = 0; i < 16; ++i) {
            // OpenGL keeps single-precision matrices: ours must round to the same floats.
            EXPECT_EQ(static_cast<float>(c.ours[i]), static_cast<float>(glu[i]))
                << c.name << " element " << i;
        }
    }
}

TEST_F(View, CameraClearsToTheClearColour)
{
    setupRenderState();
    glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    setupRenderState();
    applyCamera();
    EXPECT_TRUE(pixelIs(readBackBuffer(), 400, 300, {0, 0, 0}));
}

TEST_F(View, RenderStateReadsBackAsSet)
{
    setupRenderState();
    GLfloat clear[4] = {1, 1, 1, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    for (float c : clear) {
        EXPECT_EQ(c, 0.0f);
    }
    GLint value = 0;
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, GL_FLAT);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE);
    // What stays at OpenGL's defaults.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_MODULATE);
}

}  // namespace
