// Frames on two conformant drivers: Mesa's llvmpipe, which discards a wide point whose centre
// lies outside the window, and zink (on lavapipe), which draws the part of it inside, as many
// GPUs and browsers do. desktop_frame's stills from the two must differ only in the pixels it
// marks as undecided, and there by more than the page tests' tolerance: the rule is needed,
// and leaves nothing else out.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/window.h"
#include "tests/support/folder.h"
#include "tests/support/program_runner.h"
#include "tests/support/xvfb.h"

namespace {

const std::chrono::seconds STILL_TIMEOUT(120);  // start-up and one frame, on two busy cores
const size_t PIXELS = static_cast<size_t>(WINDOW_WIDTH) * WINDOW_HEIGHT;

struct Still {
    std::vector<uint8_t> rgb;        // top row first
    std::vector<uint8_t> undecided;  // a byte a pixel, 255 where a driver may draw or leave it
    std::string output;              // desktop_frame's, which names the renderer
};

// The pixels of the binary PNM `pnm` of the window's size, `channels` bytes each.
std::vector<uint8_t> pixelsOf(const std::string &pnm, const char *magic, size_t channels)
{
    const std::string header = std::string(magic) + "\n" + std::to_string(WINDOW_WIDTH) + " " +
                               std::to_string(WINDOW_HEIGHT) + "\n255\n";
    if (pnm.compare(0, header.size(), header) != 0 || pnm.size() != header.size() + PIXELS * channels) {
        ADD_FAILURE() << "no " << magic << " of 800 x 600: " << pnm.size() << " bytes";
        return std::vector<uint8_t>(PIXELS * channels);
    }
    return std::vector<uint8_t>(pnm.begin() + static_cast<std::ptrdiff_t>(header.size()), pnm.end());
}

// desktop_frame's frame `n` on Mesa's Gallium driver `driver`.
Still stillOn(const std::string &driver, int n, const Folder &folder)
{
    const std::string name = driver + "-" + std::to_string(n);
    ProgramOptions options;
    options.display = std::getenv("DISPLAY");
    options.workingDirectory = PROGRAM_DIR;
    options.wrapper = {"env", "LIBGL_ALWAYS_SOFTWARE=1", "GALLIUM_DRIVER=" + driver};
    options.arguments = {std::to_string(n), folder.path() + "/" + name + ".ppm",
                         folder.path() + "/" + name + ".pgm"};
    Program tool(DESKTOP_FRAME_EXE, options);
    const int status = tool.waitForExit(STILL_TIMEOUT);
    EXPECT_EQ(status, 0) << "desktop_frame " << n << " on " << driver << " did not end with status 0 within "
                         << STILL_TIMEOUT.count() << " s (-1: not at all); its output: " << tool.output();
    return {pixelsOf(folder.read((name + ".ppm").c_str()), "P6", 3),
            pixelsOf(folder.read((name + ".pgm").c_str()), "P5", 1), tool.output()};
}

// The largest difference of a channel between two stills, over every pixel or over those
// that are not undecided.
struct Differences {
    int everywhere = 0;
    int decided = 0;
    size_t decidedPixels = 0;  // decided pixels that differ at all
};

Differences differencesOf(const Still &a, const Still &b)
{
    Differences d;
    for (size_t p = 0; p < PIXELS; ++p) {
        int largest = 0;
        for (size_t c = 3 * p; c < 3 * p + 3; ++c) {
            largest = std::max(largest, std::abs(int(a.rgb[c]) - int(b.rgb[c])));
        }
        d.everywhere = std::max(d.everywhere, largest);
        if (a.undecided[p] == 0) {
            d.decided = std::max(d.decided, largest);
            d.decidedPixels += largest > 0 ? 1 : 0;
        }
    }
    return d;
}

// Frame 40, with every sprite near the centre: no pixel is undecided, and the two drivers draw
// the same bits.
TEST(ConformantDrivers, ZinkDrawsLlvmpipesStillWhenEverySpriteIsInside)
{
    ensureDisplay();
    Folder folder;
    const Still llvmpipe = stillOn("llvmpipe", 40, folder);
    const Still zink = stillOn("zink", 40, folder);
    ASSERT_NE(zink.output.find("drawn by zink"), std::string::npos)
        << "zink did not draw (package mesa-vulkan-drivers): " << zink.output;
    EXPECT_EQ(std::count(llvmpipe.undecided.begin(), llvmpipe.undecided.end(), 0), std::ptrdiff_t(PIXELS));
    EXPECT_EQ(differencesOf(llvmpipe, zink).everywhere, 0);
}

// Frames 150 and 450, with sprites centred outside the window; measured: 70712 and 103136
// pixels differ, 5 and 3 of them decided, by 1 (the rounding of a blend).
TEST(ConformantDrivers, ZinkDrawsLlvmpipesStillsButForSpritesCentredOutside)
{
    ensureDisplay();
    Folder folder;
    for (const int n : {150, 450}) {
        const Still llvmpipe = stillOn("llvmpipe", n, folder);
        const Still zink = stillOn("zink", n, folder);
        ASSERT_NE(llvmpipe.output.find("drawn by llvmpipe"), std::string::npos) << llvmpipe.output;
        ASSERT_NE(zink.output.find("drawn by zink"), std::string::npos)
            << "zink did not draw (package mesa-vulkan-drivers): " << zink.output;
        EXPECT_EQ(zink.undecided, llvmpipe.undecided) << "frame " << n << ": the same pool, the same pixels";

        const Differences d = differencesOf(llvmpipe, zink);
        EXPECT_GT(d.everywhere, 32) << "frame " << n << ": zink no longer draws sprites centred outside";
        EXPECT_LE(d.decided, 1) << "frame " << n << ": " << d.decidedPixels << " decided pixels differ";
        EXPECT_LE(d.decidedPixels, PIXELS / 10000) << "frame " << n;
    }
}

}  // namespace
