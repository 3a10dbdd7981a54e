// desktop_frame's still of frame N against the program's own frame N, drawn after every frame
// before it as the main loop draws them: bit for bit, before the particles are first recycled
// and on both sides of it.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "SDL.h"

#include "app/demo.h"
#include "tests/support/folder.h"
#include "tests/support/gl_window.h"
#include "tests/support/program_runner.h"
#include "tests/support/xvfb.h"

namespace {

// Frame 501 shows every particle back at the origin, 502 the first step after that.
const int FRAMES[] = {40, 501, 502};
const int LAST_FRAME = 502;
const std::chrono::seconds STILL_TIMEOUT(120);  // start-up and one frame, on two busy cores

// desktop_frame's frame N, as RGB rows bottom row first, as OpenGL reads them back.
std::vector<uint8_t> stillOf(int n, const Folder &folder)
{
    const std::string file = "frame-" + std::to_string(n) + ".ppm";
    ProgramOptions options;
    options.display = std::getenv("DISPLAY");
    options.workingDirectory = PROGRAM_DIR;
    options.arguments = {std::to_string(n), folder.path() + "/" + file};
    Program tool(DESKTOP_FRAME_EXE, options);
    const int status = tool.waitForExit(STILL_TIMEOUT);
    EXPECT_EQ(status, 0) << "desktop_frame " << n << " did not end with status 0 within "
                         << STILL_TIMEOUT.count() << " s (-1: not at all); its output: " << tool.output();

    const std::string ppm = folder.read(file.c_str());
    const std::string header =
        "P6\n" + std::to_string(WINDOW_WIDTH) + " " + std::to_string(WINDOW_HEIGHT) + "\n255\n";
    const size_t row = static_cast<size_t>(WINDOW_WIDTH) * 3;
    if (ppm.compare(0, header.size(), header) != 0 || ppm.size() != header.size() + row * WINDOW_HEIGHT) {
        ADD_FAILURE() << "desktop_frame " << n << " wrote no 800 x 600 PPM: " << ppm.size() << " bytes";
        return {};
    }
    std::vector<uint8_t> rgb;
    for (int y = WINDOW_HEIGHT - 1; y >= 0; --y) {
        const char *top = &ppm[header.size() + static_cast<size_t>(y) * row];
        rgb.insert(rgb.end(), top, top + row);
    }
    return rgb;
}

// Where two frames first differ, and in how many bytes.
::testing::AssertionResult sameFrame(const std::vector<uint8_t> &still, const std::vector<uint8_t> &drawn)
{
    if (still == drawn) {
        return ::testing::AssertionSuccess();
    }
    if (still.size() != drawn.size()) {
        return ::testing::AssertionFailure() << still.size() << " bytes against " << drawn.size();
    }
    size_t first = still.size();
    size_t differing = 0;
    for (size_t i = 0; i < still.size(); ++i) {
        if (still[i] != drawn[i]) {
            first = std::min(first, i);
            ++differing;
        }
    }
    const size_t pixel = first / 3;
    return ::testing::AssertionFailure()
           << differing << " bytes differ; the first at pixel (" << pixel % WINDOW_WIDTH << ", "
           << pixel / WINDOW_WIDTH << ") from the bottom left: " << int(still[first]) << " in the still, "
           << int(drawn[first]) << " drawn";
}

TEST(DesktopFrame, StillIsTheFrameOfARunThatDrewEveryFrame)
{
    ensureDisplay();
    Folder folder;
    std::vector<std::vector<uint8_t>> stills;
    for (const int n : FRAMES) {
        stills.push_back(stillOf(n, folder));
    }

    ASSERT_EQ(chdir(PROGRAM_DIR), 0);  // beside particle.bmp, as the program starts
    setenv("SDL_VIDEODRIVER", "x11", 1);
    char error[512] = "";
    ASSERT_TRUE(startUp(error, sizeof error)) << error;
    size_t next = 0;
    for (int frame = 1; frame <= LAST_FRAME; ++frame) {
        stepAndDrawFrame();
        if (frame == FRAMES[next]) {
            const ::testing::AssertionResult same = sameFrame(stills[next], readBackBuffer());
            EXPECT_TRUE(same) << "frame " << frame;
            if (!same) {
                break;  // each frame follows from the one before: the rest could only differ too
            }
            ++next;
        }
        SDL_GL_SwapBuffers();
    }
    SDL_Quit();
}

}  // namespace
