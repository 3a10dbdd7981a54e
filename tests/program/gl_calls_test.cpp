// The OpenGL calls the whole program makes, in order and with their values, as apitrace
// records them from the real program on Mesa: start-up once, then the same frame each time.
// GlCallsRecording records them once, on each SDL, and the GlCalls tests read the recording:
// CTest runs the recording first, and with any of them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "particles/particles.h"
#include "tests/support/program_runner.h"
#include "tests/support/x11_client.h"
#include "tests/support/xvfb.h"

namespace {

const int FRAMES_CHECKED = 2;

// The dump of a trace, one call a line, without call numbers, blank lines or comments.
std::vector<std::string> dumpTrace(const std::string &trace)
{
    const std::string command = "apitrace dump --verbose --color=never --call-nos=no '" + trace + "'";
    std::vector<std::string> calls;
    FILE *dump = popen(command.c_str(), "r");
    if (dump == nullptr) {
        return calls;
    }
    std::string line;
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, dump) != nullptr) {
        line += buffer;
        if (line.back() != '\n') {
            continue;  // a long line, such as the extension string
        }
        line.pop_back();
        if (!line.empty() && line.rfind("//", 0) != 0) {
            calls.push_back(line);
        }
        line.clear();
    }
    pclose(dump);
    return calls;
}

std::vector<double> numbersIn(const std::string &call)
{
    static const std::regex number(R"([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    std::vector<double> values;
    const std::string arguments = call.substr(call.find('('));
    for (auto it = std::sregex_iterator(arguments.begin(), arguments.end(), number);
         it != std::sregex_iterator(); ++it) {
        values.push_back(std::stod(it->str()));
    }
    return values;
}

// apitrace prints single-precision values to seven significant digits.
void expectPrinted(double printed, float actual, const std::string &what)
{
    EXPECT_NEAR(printed, actual, 1e-6 * std::fabs(actual) + 1e-12) << what;
}

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool haveApitrace()
{
    return std::system("command -v apitrace >/dev/null 2>&1") == 0;
}

// Where the recording of the calls is kept, one for each SDL: the other SDL's tests find it by
// LD_LIBRARY_PATH.
std::string recordingFile()
{
    const char *libraryPath = std::getenv("LD_LIBRARY_PATH");
    const size_t sdl = std::hash<std::string>()(libraryPath == nullptr ? "" : libraryPath);
    return GL_CALLS_RECORDING_DIR "/gl_calls_recording_" + std::to_string(sdl) + ".txt";
}

// Runs the program under apitrace for a few frames, ends it with a close request, and keeps
// its calls, a line each, in recordingFile().
TEST(GlCallsRecording, OfAFewFramesAndACloseRequest)
{
    if (!haveApitrace()) {
        GTEST_SKIP() << "apitrace is not installed (packages apitrace, apitrace-tracers)";
    }
    std::remove(recordingFile().c_str());
    Folder folder;
    Xvfb server;
    Display *display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    const std::string trace = folder.path() + "/spriteburst.trace";
    ProgramOptions options;
    options.display = server.display();
    options.workingDirectory = PROGRAM_DIR;
    options.wrapper = {"apitrace", "trace", "--api", "gl", "--output", trace};
    // sdl12-compat (Debian 13's SDL 1.2) draws the program's frames into a framebuffer of
    // its own and, at each swap, scales it to the window with GL calls of its own, which
    // would stand among the program's in the trace. Without the scaling it draws into the
    // window as classic SDL does, and the trace holds the program's calls alone; classic
    // SDL ignores the setting.
    options.environment = {"SDL12COMPAT_OPENGL_SCALING=0"};
    Program program(SPRITEBURST_EXE, options);
    const Window window = waitForWindow(display, program, PROGRAM_CAPTION);
    if (window != 0) {
        allowFor(std::chrono::seconds(5), "a few frames");
        std::this_thread::sleep_for(std::chrono::seconds(5));  // a few frames, even on two slow cores
        requestClose(display, window);
    }
    XCloseDisplay(display);
    ASSERT_NE(window, 0u) << program.output();
    ASSERT_EQ(program.waitForExit(), 0) << program.output();
    const std::vector<std::string> calls = dumpTrace(trace);
    ASSERT_FALSE(calls.empty()) << "apitrace recorded nothing";
    std::ofstream recording(recordingFile());
    for (const std::string &call : calls) {
        recording << call << '\n';
    }
    recording.close();
    ASSERT_TRUE(recording) << "cannot write " << recordingFile();
}

class GlCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!haveApitrace()) {
            GTEST_SKIP() << "apitrace is not installed (packages apitrace, apitrace-tracers)";
        }
        std::ifstream recording(recordingFile());
        ASSERT_TRUE(recording) << "no recording in " << recordingFile() << ": GlCallsRecording makes it";
        for (std::string line; std::getline(recording, line);) {
            calls_.push_back(line);
        }
        // SDL's own calls come first, and a viewport that apitrace records of the new context
        // (marked "// fake"); the program's calls begin with its own viewport.
        first_ = 0;
        while (first_ < calls_.size() &&
               calls_[first_] != "glViewport(x = 0, y = 0, width = 800, height = 600)") {
            ++first_;
        }
        ASSERT_LT(first_, calls_.size()) << "no viewport of 800 x 600 in the trace";
    }

    // Expects the calls from `at` on to begin with `expected`, one for one.
    void expectCallsFrom(size_t at, const std::vector<std::string> &expected, const char *where) const
    {
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_TRUE(startsWith(call(at + i), expected[i]))
                << "call " << i << " of " << where << " is\n  " << call(at + i) << "\nexpected\n  "
                << expected[i];
        }
    }

    // The index of the first call from `at` on that starts with `prefix`, or the end.
    size_t firstCallFrom(size_t at, const std::string &prefix) const
    {
        while (at < calls_.size() && !startsWith(calls_[at], prefix)) {
            ++at;
        }
        return at;
    }

    // The call among the `count` calls from `at` that starts with `prefix`, found by its
    // name rather than by its place; an empty string when there is none.
    const std::string &namedCall(size_t at, size_t count, const std::string &prefix) const
    {
        const size_t found = firstCallFrom(at, prefix);
        return found < at + count ? call(found) : call(calls_.size());
    }

    // The call at `index`, or an empty string past the end.
    const std::string &call(size_t index) const
    {
        static const std::string none;
        return index < calls_.size() ? calls_[index] : none;
    }

    std::vector<std::string> calls_;
    size_t first_ = 0;
};

TEST_F(GlCalls, StartUpSetsTheViewTextureAndStateInOrder)
{
    const std::vector<std::string> expected = {
        "glViewport(x = 0, y = 0, width = 800, height = 600)",
        "glMatrixMode(mode = GL_PROJECTION)",
        "glLoadIdentity()",
        "glMultMatrixd(",
        "glMatrixMode(mode = GL_MODELVIEW)",
        "glLoadIdentity()",
        "glBindTexture(target = GL_TEXTURE_2D, texture = 0)",
        "glPixelStorei(pname = GL_UNPACK_ALIGNMENT, param = 1)",
        "glTexImage2D(target = GL_TEXTURE_2D, level = 0, internalformat = 3, width = 64, height = 64, "
        "border = 0, format = GL_RGB, type = GL_UNSIGNED_BYTE, pixels = blob(12288))",
        "glTexParameteri(target = GL_TEXTURE_2D, pname = GL_TEXTURE_MIN_FILTER, param = GL_LINEAR)",
        "glTexParameteri(target = GL_TEXTURE_2D, pname = GL_TEXTURE_MAG_FILTER, param = GL_LINEAR)",
        "glClearColor(red = 0, green = 0, blue = 0, alpha = 0)",
        "glShadeModel(mode = GL_FLAT)",
        "glEnable(cap = GL_CULL_FACE)",
        "glEnable(cap = GL_TEXTURE_2D)",
        "glEnable(cap = GL_BLEND)",
        "glBlendFunc(sfactor = GL_SRC_ALPHA, dfactor = GL_ONE)",
        "glGetString(name = GL_EXTENSIONS) = ",
        "glXGetProcAddressARB(procName = \"glPointParameterfARB\") = ",
        "glXGetProcAddressARB(procName = \"glPointParameterfvARB\") = ",
        "glClear(mask = GL_COLOR_BUFFER_BIT)",
    };
    expectCallsFrom(first_, expected, "start-up");
}

TEST_F(GlCalls, ProjectionUsesTheWidenedSinglePrecisionNearDistance)
{
    const std::string &projection = namedCall(first_, 6, "glMultMatrixd(");  // after the viewport
    ASSERT_FALSE(projection.empty()) << "no glMultMatrixd among the program's first calls";
    const std::vector<double> m = numbersIn(projection);
    ASSERT_EQ(m.size(), 16u) << projection;
    // gluPerspective(45, 800 / 600, near, 512), as GLU builds it.
    const double nearDistance = static_cast<double>(0.1f);
    const double farDistance = 512.0;
    const double radians = 45.0 / 2.0 * 3.14159265358979323846 / 180.0;
    const double cotangent = std::cos(radians) / std::sin(radians);
    const double depth = farDistance - nearDistance;
    // Column by column, as OpenGL keeps it.
    // clang-format off
    const double expected[16] = {cotangent / (800.0 / 600.0), 0, 0, 0,
                                 0, cotangent, 0, 0,
                                 0, 0, -(farDistance + nearDistance) / depth, -1,
                                 0, 0, -2.0 * nearDistance * farDistance / depth, 0};
    // clang-format on
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m[i], expected[i], 1e-14) << "element " << i;
    }
    // With a near distance of exactly 0.1 this element would differ in its eighth digit.
    EXPECT_GT(std::fabs(m[14] - (-2.0 * 0.1 * farDistance / (farDistance - 0.1))), 1e-9);
}

TEST_F(GlCalls, EveryFrameSendsTheSameStateAndTheWholePool)
{
    seedRandom(1);
    initParticles();
    size_t at = firstCallFrom(first_, "glClear(");  // the first frame begins with it
    for (int frame = 1; frame <= FRAMES_CHECKED; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        updateParticles();
        const std::vector<std::string> head = {
            "glClear(mask = GL_COLOR_BUFFER_BIT)",
            "glLoadIdentity()",
            "glMultMatrixf(",  // gluLookAt's rotation
            "glTranslated(x = -0, y = -4, z = -0)",
            "glBindTexture(target = GL_TEXTURE_2D, texture = 0)",
            "glPointParameterfvARB(pname = GL_POINT_DISTANCE_ATTENUATION, params = {0, 0, 0.01})",
            "glGetFloatv(pname = GL_POINT_SIZE_MAX, params = &",
            "glPointSize(size = ",
            "glPointParameterfARB(pname = GL_POINT_SIZE_MAX, param = ",
            "glPointParameterfARB(pname = GL_POINT_SIZE_MIN, param = 1)",
            "glTexEnvf(target = GL_POINT_SPRITE, pname = GL_COORD_REPLACE, param = 1)",
            "glEnable(cap = GL_POINT_SPRITE)",
            "glBegin(mode = GL_POINTS)",
        };
        expectCallsFrom(at, head, "the frame");
        if (::testing::Test::HasFailure()) {
            return;  // the rest of the frame would not line up
        }
        const double maxSize = std::min(
            numbersIn(namedCall(at, head.size(), "glGetFloatv(pname = GL_POINT_SIZE_MAX")).at(0), 255.0);
        EXPECT_EQ(numbersIn(namedCall(at, head.size(), "glPointSize(")).at(0), maxSize)
            << "the point size is the queried maximum, up to 255";
        EXPECT_EQ(
            numbersIn(namedCall(at, head.size(), "glPointParameterfARB(pname = GL_POINT_SIZE_MAX")).back(),
            maxSize);
        at += head.size();

        for (int i = 0; i < PARTICLE_COUNT; ++i, at += 2) {
            const Particle &p = particles[i];
            ASSERT_TRUE(startsWith(call(at), "glColor4f(") && startsWith(call(at + 1), "glVertex3f("))
                << "particle " << i << ": " << call(at) << " / " << call(at + 1);
            const std::vector<double> color = numbersIn(call(at));
            const std::vector<double> vertex = numbersIn(call(at + 1));
            ASSERT_EQ(color.size(), 4u);
            ASSERT_EQ(vertex.size(), 3u);
            const std::string which = "particle " + std::to_string(i);
            expectPrinted(color[0], p.color.r, which + " red");
            expectPrinted(color[1], p.color.g, which + " green");
            expectPrinted(color[2], p.color.b, which + " blue");
            EXPECT_EQ(color[3], 1.0) << which;
            expectPrinted(vertex[0], p.position.x, which + " x");
            expectPrinted(vertex[1], p.position.y, which + " y");
            expectPrinted(vertex[2], p.position.z, which + " z");
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
        EXPECT_EQ(call(at), "glEnd()");
        EXPECT_EQ(call(at + 1), "glDisable(cap = GL_POINT_SPRITE)");
        EXPECT_TRUE(startsWith(call(at + 2), "glXSwapBuffers(")) << call(at + 2);
        at += 3;
    }
}

}  // namespace
