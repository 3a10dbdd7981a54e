// The draw pass on a driver that reports a larger point size than llvmpipe's 255 or 256, as
// many GPUs do (1023 to 8192): glGetFloatv is interposed here, in front of the real one, and
// answers the point-size queries with the size a test gives. The sprites must stay at 255.
#include <dlfcn.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "SDL_opengl.h"

#include "app/view.h"
#include "render/draw_particles.h"
#include "render/point_parameters.h"
#include "tests/support/demo_view.h"
#include "tests/support/gl_window.h"

namespace {

GLfloat reportedSize = 0.0f;  // 0: the driver's own answers

}  // namespace

// Every call to glGetFloatv in this executable, the draw pass's among them, comes here.
extern "C" void GLAPIENTRY glGetFloatv(GLenum name, GLfloat *values)
{
    using GetFloatv = void(GLAPIENTRY *)(GLenum, GLfloat *);
    static const GetFloatv real = reinterpret_cast<GetFloatv>(dlsym(RTLD_NEXT, "glGetFloatv"));
    real(name, values);
    if (reportedSize > 0.0f && name == GL_POINT_SIZE_MAX_ARB) {
        values[0] = reportedSize;
    }
    if (reportedSize > 0.0f && name == GL_ALIASED_POINT_SIZE_RANGE) {
        values[1] = reportedSize;
    }
}

namespace {

// The largest point the driver itself reports, asked past the interposed glGetFloatv.
GLfloat driversOwnLargestPoint()
{
    using GetFloatv = void(GLAPIENTRY *)(GLenum, GLfloat *);
    const GetFloatv real = reinterpret_cast<GetFloatv>(dlsym(RTLD_NEXT, "glGetFloatv"));
    GLfloat range[2] = {0.0f, 0.0f};
    real(GL_ALIASED_POINT_SIZE_RANGE, range);
    return range[1];
}

// What the context holds, asked of the driver itself.
GLfloat stateOf(GLenum name)
{
    GLfloat value[2] = {0.0f, 0.0f};
    glGetFloatv(name, value);
    return value[0];
}

class LargePointDriver : public DemoViewTest {
protected:
    void TearDown() override
    {
        reportedSize = 0.0f;
        initPointParameters();
        GlTest::TearDown();
    }

    // Draws one particle while the driver reports `size` as its largest point.
    void drawReporting(GLfloat size)
    {
        Particle particle = {};
        particle.color = Color3{1.0f, 1.0f, 1.0f};
        applyCamera();
        reportedSize = size;
        drawParticles(&particle, 1);
        reportedSize = 0.0f;
    }
};

TEST_F(LargePointDriver, ReportingTheInterposedSize)
{
    reportedSize = 1023.0f;
    GLfloat range[2] = {0.0f, 0.0f};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    EXPECT_EQ(stateOf(GL_POINT_SIZE_MAX_ARB), 1023.0f);
    EXPECT_EQ(range[1], 1023.0f);
    reportedSize = 0.0f;
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    EXPECT_EQ(range[1], driversOwnLargestPoint()) << "the driver's own answer, once the test gives none";
}

// The machine's own driver: llvmpipe's largest point is 255 on Mesa 22 and 256 on Mesa 25,
// and either way a sprite is no wider than 255.
TEST_F(LargePointDriver, SpritesAreTheDriversOwnLargestUpTo255Pixels)
{
    const GLfloat own = driversOwnLargestPoint();
    ASSERT_GE(own, 64.0f);
    drawReporting(0.0f);
    EXPECT_EQ(stateOf(GL_POINT_SIZE), std::min(own, 255.0f)) << "glPointSize, the driver reporting " << own;
    EXPECT_EQ(stateOf(GL_POINT_SIZE_MAX_ARB), std::min(own, 255.0f))
        << "GL_POINT_SIZE_MAX_ARB, the driver reporting " << own;
}

TEST_F(LargePointDriver, SpritesStayAt255PixelsWithTheExtension)
{
    for (const GLfloat reported : {1023.0f, 2047.0f, 8192.0f}) {
        drawReporting(reported);
        EXPECT_EQ(stateOf(GL_POINT_SIZE), 255.0f) << "glPointSize, the driver reporting " << reported;
        EXPECT_EQ(stateOf(GL_POINT_SIZE_MAX_ARB), 255.0f)
            << "GL_POINT_SIZE_MAX_ARB, the driver reporting " << reported;
    }
}

TEST_F(LargePointDriver, SpritesStayAt255PixelsWithoutTheExtension)
{
    pointParametersAvailable = false;
    for (const GLfloat reported : {1023.0f, 8192.0f}) {
        drawReporting(reported);
        EXPECT_EQ(stateOf(GL_POINT_SIZE), 255.0f) << "glPointSize, the driver reporting " << reported;
    }
}

}  // namespace
