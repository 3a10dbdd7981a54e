/*
 * Opens one SDL window per process on the test display, reads its pixels back as RGB bytes and
 * compares single pixels with expected colours. A test draws once openGlWindow() has run, takes a
 * frame with readBackBuffer() before the swap, and hands it to pixelAt() or pixelIs(), which find
 * a pixel by the same index formula. GlTest::TearDown() then empties OpenGL's error state, so that
 * one test's error is not charged to the next.
 */
#include "gl_window.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "SDL.h"
#include "SDL_opengl.h"

#include "app/window.h"
#include "xvfb.h"

void openGlWindow()
{
    // A video surface exists once the window is open, so each fixture's SetUp() can call this at
    // no cost.
    if (SDL_GetVideoSurface() != nullptr) {
        return;
    }
    ensureDisplay();
    // SDL chooses its driver when video starts, so this must come before openWindow(); the 1
    // replaces a value inherited from the environment.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    char error[512] = "";
    if (!openWindow(error, sizeof error)) {
        throw std::runtime_error(error);
    }
}

namespace {

// The framebuffer enums of OpenGL 3.0 (ARB_framebuffer_object), which SDL 1.2's header lacks.
const GLenum DRAW_FRAMEBUFFER_BINDING = 0x8CA6;
const GLenum READ_FRAMEBUFFER = 0x8CA8;
const GLenum READ_FRAMEBUFFER_BINDING = 0x8CAA;
const GLenum COLOR_ATTACHMENT0 = 0x8CE0;

using BindFramebuffer = void(APIENTRY *)(GLenum target, GLuint framebuffer);

}  // namespace

std::vector<uint8_t> readBackBuffer()
{
    std::vector<uint8_t> frame(TEST_WINDOW_WIDTH * TEST_WINDOW_HEIGHT * 3);
    // Classic SDL 1.2 draws into the window's back buffer. sdl12-compat draws into a
    // framebuffer object of its own, which it scales to the window at each swap, and there
    // GL_BACK names no buffer: read its colour attachment instead.
    GLint drawn = 0;
    GLint read = 0;
    glGetIntegerv(DRAW_FRAMEBUFFER_BINDING, &drawn);
    glGetIntegerv(READ_FRAMEBUFFER_BINDING, &read);
    BindFramebuffer bindFramebuffer = nullptr;
    // When the bindings differ, glReadPixels would read a framebuffer other than the one drawn
    // into. The read binding is moved for the copy and put back afterwards.
    if (drawn != read) {
        bindFramebuffer = reinterpret_cast<BindFramebuffer>(SDL_GL_GetProcAddress("glBindFramebuffer"));
        bindFramebuffer(READ_FRAMEBUFFER, static_cast<GLuint>(drawn));
    }
    glReadBuffer(drawn == 0 ? GL_BACK : COLOR_ATTACHMENT0);
    // The default alignment of 4 pads each row to a multiple of four bytes, but the frame has room
    // for exactly width * 3 bytes a row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, TEST_WINDOW_WIDTH, TEST_WINDOW_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    if (bindFramebuffer != nullptr) {
        bindFramebuffer(READ_FRAMEBUFFER, static_cast<GLuint>(read));
    }
    return frame;
}

Pixel pixelAt(const std::vector<uint8_t> &frame, int x, int y)
{
    // Pixel (2, 1) starts at byte (TEST_WINDOW_WIDTH + 2) * 3; x and y must lie inside the window.
    const uint8_t *p = &frame[(static_cast<size_t>(y) * TEST_WINDOW_WIDTH + x) * 3];
    return Pixel{p[0], p[1], p[2]};
}

::testing::AssertionResult rgbIs(const uint8_t *rgb, int x, int y, Pixel expected, int tolerance)
{
    const Pixel got = {rgb[0], rgb[1], rgb[2]};
    if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
        std::abs(got.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << got.r << " " << got.g << " " << got.b << ", expected "
           << expected.r << " " << expected.g << " " << expected.b << (tolerance > 0 ? " within " : "")
           << (tolerance > 0 ? std::to_string(tolerance) : "");
}

::testing::AssertionResult pixelIs(const std::vector<uint8_t> &frame, int x, int y, Pixel expected,
                                   int tolerance)
{
    return rgbIs(&frame[(static_cast<size_t>(y) * TEST_WINDOW_WIDTH + x) * 3], x, y, expected, tolerance);
}

void GlTest::TearDown()
{
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        ADD_FAILURE() << "OpenGL error 0x" << std::hex << error << " left behind";
    }
}
