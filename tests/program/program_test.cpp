// The whole program, started as a user starts it, in a virtual X server of its own, and
// ended as a person or a window manager would end it: the Linux build on the system's SDL 1.2
// (classic SDL on Debian 12, sdl12-compat on Debian 13) and on the other one where the machine
// has it (Debian 12's sdl12-compat in its own folder), and the Windows build under Wine when
// scripts/test-windows names it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include "tests/support/bmp_builder.h"
#include "tests/support/program_runner.h"
#include "tests/support/terminal.h"
#include "tests/support/x11_client.h"
#include "tests/support/xvfb.h"

namespace {

const char *const CAPTION = PROGRAM_CAPTION;

// Limits for two busy cores, where a frame takes up to half a second and Wine starts slowly.
const std::chrono::seconds WINDOW_TIMEOUT(60);
const std::chrono::seconds ICON_NAME_TIMEOUT(10);
const std::chrono::seconds BURST_TIMEOUT(60);

struct Variant {
    const char *name;
    const char *libraryPath;  // "" for the system's SDL 1.2
    bool windows;             // the Windows build, under Wine
};

// The Windows build, when the environment names it (scripts/test-windows does).
std::string windowsExecutable()
{
    const char *path = std::getenv("SPRITEBURST_WINDOWS_EXE");
    return path != nullptr ? path : "";
}

// The folder the Windows build starts in, as a shortcut's "Start in" names it: the
// environment's SPRITEBURST_WINDOWS_START_IN (the installer's test gives its shortcut's), or
// else the .exe's own folder.
std::string windowsStartFolder(const std::string &executable)
{
    const char *folder = std::getenv("SPRITEBURST_WINDOWS_START_IN");
    return folder != nullptr && *folder != '\0' ? folder : executable.substr(0, executable.rfind('/'));
}

void PrintTo(const Variant &variant, std::ostream *out)
{
    *out << variant.name;
}

class WholeProgram : public ::testing::TestWithParam<Variant> {
protected:
    void SetUp() override
    {
        if (std::string(GetParam().name) == "other" && std::strlen(OTHER_SDL_DIR) == 0) {
            GTEST_SKIP() << "this machine has one SDL 1.2, the system's: no sdl12-compat in a folder of "
                            "its own beside it (Debian 12's package libsdl1.2-compat; Debian 13's "
                            "one SDL 1.2 is sdl12-compat)";
        }
        if (GetParam().windows && windowsExecutable().empty()) {
            GTEST_SKIP()
                << "no Windows build named in SPRITEBURST_WINDOWS_EXE (scripts/test-windows names it)";
        }
        server_.reset(new Xvfb());
        display_ = XOpenDisplay(server_->display().c_str());
        ASSERT_NE(display_, nullptr);
    }

    void TearDown() override
    {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }

    // Whether the variant's SDL 1.2 is sdl12-compat, over SDL 2, as that SDL says itself.
    bool onSdl12Compat()
    {
        ProgramOptions options;
        options.display = server_->display();
        options.workingDirectory = PROGRAM_DIR;
        options.libraryPath = GetParam().libraryPath;
        Program runtime(SDL_RUNTIME_VERSION_EXE, options);
        EXPECT_EQ(runtime.waitForExit(), 0) << "sdl_runtime_version failed";
        int major = 0, minor = 0, patch = 0;
        EXPECT_EQ(std::sscanf(runtime.output().c_str(), "%d.%d.%d", &major, &minor, &patch), 3)
            << "sdl_runtime_version said: " << runtime.output();
        return major == 1 && minor == 2 && patch >= 50;  // sdl12-compat's versions start at 1.2.50
    }

    // Starts the program in `workingDirectory`; "" is the folder its build put it in, beside
    // its picture. `videoDriver` "" is the platform's own. With `noDisplay`, DISPLAY is unset.
    std::unique_ptr<Program> start(const std::string &workingDirectory = "",
                                   const std::string &videoDriver = "", bool noDisplay = false)
    {
        ProgramOptions options;
        options.display = noDisplay ? "" : server_->display();
        options.libraryPath = GetParam().libraryPath;
        std::string executable = SPRITEBURST_EXE;
        std::string buildFolder = PROGRAM_DIR;
        if (GetParam().windows) {
            executable = windowsExecutable();
            buildFolder = windowsStartFolder(executable);
            options.wrapper = {"wine"};
            options.videoDriver = videoDriver;
            // Wine's trace of the message boxes it builds, with their text, on standard error.
            options.environment = {"WINEDEBUG=-all,+msgbox"};
            options.errorFile = wineLog_.path() + "/wine.log";
        } else {
            options.videoDriver = videoDriver.empty() && !noDisplay ? "x11" : videoDriver;
        }
        options.workingDirectory = workingDirectory.empty() ? buildFolder : workingDirectory;
        return std::unique_ptr<Program>(new Program(executable, options));
    }

    // What the program wrote on standard output, with its line ends as Unix writes them.
    std::string output(Program &program)
    {
        std::string text;
        for (const char c : program.output()) {
            if (c != '\r') {
                text += c;
            }
        }
        return text;
    }

    // Waits for the end of a program whose start fails and returns its status. On Windows it
    // shows its message in a message box first and waits for the user: the box, found by its
    // title, is closed with Enter, and its text kept in `messageBoxText_`.
    int waitForFailedStart(Program &program)
    {
        if (GetParam().windows) {
            const Window box = ::waitForWindow(display_, program, "spriteburst", WINDOW_TIMEOUT);
            if (box == 0) {
                ADD_FAILURE() << "no message box titled \"spriteburst\" within " << WINDOW_TIMEOUT.count()
                              << " s; the program " << (program.running() ? "still runs" : "has ended");
                return -1;
            }
            const std::string trace = wineLog_.read("wine.log");
            const std::string marker = "trace:msgbox:MSGBOX_OnInit L\"";
            const size_t at = trace.rfind(marker);
            messageBoxText_ =
                at == std::string::npos
                    ? ""
                    : trace.substr(at + marker.size(), trace.find("\"\n", at) - at - marker.size());
            EXPECT_TRUE(program.running()) << "the program did not wait for the message box to be closed";
            pressKey(box, "Return");
        }
        return program.waitForExit();
    }

    // The program's window, once it is viewable; 0, with a failure that says what was seen,
    // when the program ends or time runs out first.
    Window waitForWindow(Program &program)
    {
        const Window window = ::waitForWindow(display_, program, CAPTION, WINDOW_TIMEOUT);
        if (window == 0) {
            ADD_FAILURE() << "waited " << WINDOW_TIMEOUT.count() << " s for a viewable window named \""
                          << CAPTION << "\"; the program " << (program.running() ? "still runs" : "has ended")
                          << "; its output: " << output(program);
        }
        return window;
    }

    // The window's icon name, once SDL has set it: it names the window first, then its icon,
    // so a window found by its name may not have its icon name yet. "" when time runs out.
    std::string iconNameOf(Window window)
    {
        allowFor(ICON_NAME_TIMEOUT, "the window's icon name");
        const auto deadline = std::chrono::steady_clock::now() + ICON_NAME_TIMEOUT;
        do {
            char *iconName = nullptr;
            if (XGetIconName(display_, window, &iconName) && iconName != nullptr) {
                const std::string name = iconName;
                XFree(iconName);
                return name;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return "";
    }

    // The images of the window's icon as X has them (_NET_WM_ICON), once its program has set
    // them: each is its width, its height, then its pixels as ARGB. None when time runs out.
    std::vector<std::vector<unsigned long>> iconImagesOf(Window window)
    {
        const Atom netWmIcon = XInternAtom(display_, "_NET_WM_ICON", False);
        allowFor(ICON_NAME_TIMEOUT, "the window's icon");
        const auto deadline = std::chrono::steady_clock::now() + ICON_NAME_TIMEOUT;
        std::vector<std::vector<unsigned long>> images;
        do {
            Atom type;
            int format;
            unsigned long count, left;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(display_, window, netWmIcon, 0, 1 << 20, False, XA_CARDINAL, &type,
                                   &format, &count, &left, &data) == Success &&
                data != nullptr) {
                const unsigned long *values = reinterpret_cast<const unsigned long *>(data);
                for (unsigned long at = 0; at + 2 <= count;) {
                    const unsigned long size = 2 + values[at] * values[at + 1];
                    if (at + size > count) {
                        break;
                    }
                    images.emplace_back(values + at, values + at + size);
                    at += size;
                }
                XFree(data);
                if (!images.empty()) {
                    return images;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return images;
    }

    // The window's centre in root coordinates.
    void centreOf(Window window, int &x, int &y)
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, window, &attributes);
        Window child;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), attributes.width / 2,
                              attributes.height / 2, &x, &y, &child);
    }

    int xdotool(const std::string &arguments)
    {
        const std::string command = "DISPLAY=" + server_->display() + " xdotool " + arguments;
        return std::system(command.c_str());
    }

    void pressKey(Window window, const char *key)
    {
        int x, y;
        centreOf(window, x, y);
        // No --sync: it waits for the pointer to move, and it may already be there.
        ASSERT_EQ(xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y)), 0);
        ASSERT_EQ(xdotool(std::string("key ") + key), 0);
    }

    void requestClose(Window window) { ::requestClose(display_, window); }

    struct Screenshot {
        int lit = 0;  // pixels that are not black
        std::set<unsigned long> colours;
    };

    Screenshot screenshot(Window window)
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, window, &attributes);
        XImage *image =
            XGetImage(display_, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        Screenshot shot;
        if (image == nullptr) {
            return shot;
        }
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
                if (pixel != 0) {
                    ++shot.lit;
                    shot.colours.insert(pixel);
                }
            }
        }
        XDestroyImage(image);
        return shot;
    }

    std::unique_ptr<Xvfb> server_;
    Display *display_ = nullptr;
    Folder wineLog_;              // Wine's standard error, with its trace of message boxes
    std::string messageBoxText_;  // the text of the last message box closed
};

TEST_P(WholeProgram, OpensItsWindowWithTheCaption)
{
    auto program = start();
    const Window window = waitForWindow(*program);
    ASSERT_NE(window, 0u);
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window, &attributes);
    EXPECT_EQ(attributes.width, 800);
    EXPECT_EQ(attributes.height, 600);
    // SDL 2, underneath sdl12-compat, has no icon title to pass the second text on to.
    if (!GetParam().windows && !onSdl12Compat()) {
        EXPECT_EQ(iconNameOf(window), CAPTION)
            << "(\"\": no icon name within " << ICON_NAME_TIMEOUT.count() << " s)";
    }
}

// SDL 1.2 on Windows gives its window the icon resource named SDL_app, which Wine passes on to
// X: every size of it must be ours, as rsvg-convert draws the menu entry's SVG at that size,
// not Wine's own default. (On X, SDL sets no icon: the menu entry names it.)
TEST_P(WholeProgram, ItsWindowShowsItsOwnIcon)
{
    if (!GetParam().windows) {
        GTEST_SKIP() << "on X the desktop takes the icon from the menu entry";
    }
    auto program = start();
    const Window window = waitForWindow(*program);
    ASSERT_NE(window, 0u);
    const auto images = iconImagesOf(window);
    ASSERT_FALSE(images.empty()) << "no _NET_WM_ICON within " << ICON_NAME_TIMEOUT.count() << " s";
    for (const auto &image : images) {
        const unsigned long width = image[0], height = image[1];
        const std::string draw = "rsvg-convert -w " + std::to_string(width) + " -h " +
                                 std::to_string(height) + " '" ICON_SVG "' | convert png:- -depth 8 rgba:-";
        std::string ours;
        FILE *drawn = popen(draw.c_str(), "r");
        ASSERT_NE(drawn, nullptr);
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, drawn)) > 0;) {
            ours.append(buffer, n);
        }
        pclose(drawn);
        ASSERT_EQ(ours.size(), width * height * 4) << draw;
        // Both over black, as alpha blending would show them; the mean difference of a channel.
        double difference = 0.0;
        for (unsigned long i = 0; i < width * height; ++i) {
            const unsigned long argb = image[2 + i];
            const unsigned char *rgba = reinterpret_cast<const unsigned char *>(&ours[i * 4]);
            for (int channel = 0; channel < 3; ++channel) {
                const double shown =
                    static_cast<double>(((argb >> (16 - 8 * channel)) & 0xFF) * ((argb >> 24) & 0xFF)) /
                    255.0;
                const double drawnOverBlack = rgba[channel] * rgba[3] / 255.0;
                difference += std::fabs(shown - drawnOverBlack);
            }
        }
        difference /= static_cast<double>(width * height * 3);
        EXPECT_LT(difference, 8.0) << "the " << width << " x " << height << " icon differs from ours by "
                                   << difference << " a channel on average";
    }
    pressKey(window, "q");
    EXPECT_EQ(program->waitForExit(), 0) << output(*program);
}

TEST_P(WholeProgram, KeyPressEndsItWithStatusZero)
{
    auto program = start();
    const Window window = waitForWindow(*program);
    ASSERT_NE(window, 0u);
    pressKey(window, "q");
    EXPECT_EQ(program->waitForExit(), 0) << output(*program);
}

TEST_P(WholeProgram, MouseMotionLeavesItRunning)
{
    auto program = start();
    const Window window = waitForWindow(*program);
    ASSERT_NE(window, 0u);
    int x, y;
    centreOf(window, x, y);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(xdotool("mousemove " + std::to_string(x - 100 + 40 * i) + " " + std::to_string(y)), 0);
    }
    allowFor(std::chrono::seconds(1), "the motion to be heard");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(program->running());
    pressKey(window, "space");
    EXPECT_EQ(program->waitForExit(), 0);
}

TEST_P(WholeProgram, CloseRequestEndsItWithStatusZero)
{
    auto program = start();
    const Window window = waitForWindow(*program);
    ASSERT_NE(window, 0u);
    requestClose(window);
    EXPECT_EQ(program->waitForExit(), 0) << output(*program);
}

TEST_P(WholeProgram, ShowsAColoredBurst)
{
    auto program = start();
    const Window window = waitForWindow(*program);
    ASSERT_NE(window, 0u);
    // The first frames can take a while on few cores; even the first covers about 3 % of the
    // window in hundreds of colours.
    Screenshot shot;
    allowFor(BURST_TIMEOUT, "the burst to show");
    const auto deadline = std::chrono::steady_clock::now() + BURST_TIMEOUT;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        shot = screenshot(window);
    } while ((shot.lit < 800 * 600 / 50 || shot.colours.size() < 200) &&
             std::chrono::steady_clock::now() < deadline);
    EXPECT_GT(shot.lit, 800 * 600 / 50)
        << "after " << BURST_TIMEOUT.count() << " s the frame stays nearly black";
    EXPECT_GE(shot.colours.size(), 200u)
        << "after " << BURST_TIMEOUT.count() << " s, too few colours for 1200 coloured sprites";
    requestClose(window);
    EXPECT_EQ(program->waitForExit(), 0);
}

TEST_P(WholeProgram, FailedSdlStartUpPrintsSdlsTextAndEndsWithStatusOne)
{
    struct Case {
        const char *videoDriver;
        std::string prefix;  // then SDL's own text and the end of the line
    };
    // An unknown driver makes SDL_Init fail; the dummy driver has no OpenGL video mode.
    for (const Case &c :
         {Case{"no-such-driver", "Error SDL_Init : "}, Case{"dummy", "Error SDL_SetVideoMode : "}}) {
        auto program = start("", c.videoDriver);
        EXPECT_EQ(waitForFailedStart(*program), 1) << c.videoDriver;
        const std::string said = output(*program);
        EXPECT_EQ(said.rfind(c.prefix, 0), 0u) << c.videoDriver << ": " << said;
        EXPECT_GT(said.size(), c.prefix.size() + 1) << c.videoDriver << ": SDL's text is missing: " << said;
        EXPECT_EQ(said.back(), '\n') << c.videoDriver;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.videoDriver << ": one line: " << said;
        if (GetParam().windows) {
            EXPECT_EQ(messageBoxText_ + "\n", said)
                << c.videoDriver << ": the message box's text, as Wine traced it";
        }
    }
}

// With no display and no driver named, classic SDL fails the video mode on its own, while SDL 2
// under sdl12-compat would fall back to a driver that shows nothing: the demo would run unseen
// and out of reach of every key. Either way it must fail as the video mode does.
TEST_P(WholeProgram, WithNoDisplayFailsTheVideoModeAndEndsWithStatusOne)
{
    if (GetParam().windows) {
        GTEST_SKIP() << "Windows always has a display";
    }
    auto program = start("", "", true);
    EXPECT_EQ(program->waitForExit(), 1) << "the program still ran after 30 s with no display";
    const std::string said = output(*program);
    const size_t lineBefore = said.size() < 2 ? std::string::npos : said.rfind('\n', said.size() - 2);
    const std::string lastLine = lineBefore == std::string::npos ? said : said.substr(lineBefore + 1);
    if (onSdl12Compat()) {
        EXPECT_EQ(lastLine, "Error SDL_SetVideoMode : no display: SDL fell back to its \"offscreen\" video "
                            "driver, which shows nothing\n");
    } else {
        // After the escape codes of classic SDL's text-mode driver, on the same line.
        EXPECT_NE(lastLine.find("Error SDL_SetVideoMode : "), std::string::npos) << said;
        EXPECT_EQ(said.back(), '\n') << said;
    }
}

// A driver that the user names stands, even one that shows nothing: the video mode opens,
// and the program goes on to its picture, which this folder lacks.
TEST_P(WholeProgram, WithNoDisplayObeysTheVideoDriverTheUserNames)
{
    if (GetParam().windows || !onSdl12Compat()) {
        GTEST_SKIP() << "only SDL 2, under sdl12-compat, has an offscreen video driver";
    }
    Folder empty;
    auto program = start(empty.path(), "offscreen", true);
    EXPECT_EQ(program->waitForExit(), 1);
    EXPECT_EQ(output(*program), "Failed to open DIB file particle.bmp: No such file or directory.\n");
}

// Started in another folder, as a shortcut with another working folder starts it. On Windows
// the message also shows in a message box, and nothing is written beside the program.
TEST_P(WholeProgram, WithoutItsPictureSaysSoAndEndsWithStatusOne)
{
    const std::string message = "Failed to open DIB file particle.bmp: No such file or directory.";
    Folder empty;
    auto program = start(empty.path());
    EXPECT_EQ(waitForFailedStart(*program), 1);
    EXPECT_EQ(output(*program), message + "\n");
    if (GetParam().windows) {
        EXPECT_EQ(messageBoxText_, message) << "the message box's text, as Wine traced it";
        const std::string besideIt = windowsExecutable().substr(0, windowsExecutable().rfind('/'));
        for (const std::string &file : {besideIt + "/stdout.txt", besideIt + "/stderr.txt",
                                        empty.path() + "/stdout.txt", empty.path() + "/stderr.txt"}) {
            struct stat status;
            EXPECT_NE(stat(file.c_str(), &status), 0) << file << " was written";
        }
    }
}

TEST_P(WholeProgram, WithADamagedPictureSaysWhyAndEndsWithStatusOne)
{
    struct Case {
        const char *name;
        std::string bytes;
        const char *message;
    };
    const Case cases[] = {
        // The first four bytes, "not ", read as a header size.
        {"text", "not a picture at all\n", "particle.bmp: Unknown DIB file format: header size 544501614.\n"},
        // A file header and the first 8 bytes of a 40-byte header: its size and width.
        {"cut off",
         std::string("BM\x46\0\0\0\0\0\0\0\x36\0\0\0"
                     "\x28\0\0\0\x40\0\0\0",
                     22),
         "particle.bmp: Image file conversion error: the 40-byte header is cut off after 8 bytes.\n"},
    };
    for (const Case &c : cases) {
        Folder folder;
        folder.write("particle.bmp", c.bytes);
        auto program = start(folder.path());
        EXPECT_EQ(waitForFailedStart(*program), 1) << c.name;
        EXPECT_EQ(output(*program), c.message) << c.name;
        if (GetParam().windows) {
            EXPECT_EQ(messageBoxText_ + "\n", c.message)
                << c.name << ": the message box's text, as Wine traced it";
        }
    }
}

// A FIFO with no writer would keep a plain open() waiting for ever.
TEST_P(WholeProgram, WhenItsPictureIsAFifoSaysSoAndEndsWithStatusOne)
{
    if (GetParam().windows) {
        GTEST_SKIP() << "Windows has no FIFOs";
    }
    Folder folder;
    ASSERT_EQ(mkfifo((folder.path() + "/particle.bmp").c_str(), 0600), 0);
    auto program = start(folder.path());
    EXPECT_EQ(program->waitForExit(std::chrono::seconds(10)), 1);
    EXPECT_EQ(output(*program), "Failed to open DIB file particle.bmp: it is a FIFO, not a regular file.\n");
}

// A picture whose bytes hold what a text-mode read on Windows would change: 0x1A, which ends
// such a read, as the low byte of its width, and CR LF pairs among its pixels. Only a binary
// read gets the whole file, and the program starts as with its own picture.
TEST_P(WholeProgram, ReadsAPictureWhoseBytesLookLikeText)
{
    BmpContents spec;
    spec.width = 0x1A;
    spec.height = 2;
    std::vector<uint8_t> row(0x1A * 3 + 2, 0x40);  // 26 pixels and 2 bytes to pad to 4
    row[0] = '\r';
    row[1] = '\n';
    row[6] = '\r';
    row[7] = '\n';
    row[8] = 0x1A;
    spec.rows = {row, row};
    const std::vector<uint8_t> bytes = buildBmp(spec);
    Folder folder;
    folder.write("particle.bmp", std::string(bytes.begin(), bytes.end()));
    auto program = start(folder.path());
    const Window window = waitForWindow(*program);
    ASSERT_NE(window, 0u);
    pressKey(window, "q");
    EXPECT_EQ(program->waitForExit(), 0) << output(*program);
}

// One executable for the Linux build on both SDL 1.2s, another for the Windows build, so that
// the Wine tests can run one at a time.
#ifdef SPRITEBURST_WINE_VARIANT
INSTANTIATE_TEST_SUITE_P(Sdl, WholeProgram, ::testing::Values(Variant{"wine", "", true}),
                         [](const ::testing::TestParamInfo<Variant> &test) {
                             return std::string(test.param.name);
                         });
#else
INSTANTIATE_TEST_SUITE_P(Sdl, WholeProgram,
                         ::testing::Values(Variant{"system", "", false},
                                           Variant{"other", OTHER_SDL_DIR, false}),
                         [](const ::testing::TestParamInfo<Variant> &test) {
                             return std::string(test.param.name);
                         });

// With no display, classic SDL falls back to a text-mode driver, which draws on the
// terminal's alternate screen and leaves it as SDL ends: a line printed before that is lost.
// sdl12-compat has no such driver, and the program refuses the one that shows nothing; either
// way the line must stay on the screen.
TEST(InATerminal, WithNoDisplayTheFailureStaysOnTheScreen)
{
    Terminal terminal;
    const std::string run =
        std::string("cd ") + PROGRAM_DIR +
        " && env -u DISPLAY -u SDL_VIDEODRIVER -u LD_LIBRARY_PATH TERM=xterm ./spriteburst;"
        " echo status \\$?; sleep 60";
    ASSERT_TRUE(terminal.start(run));
    std::string screen;
    allowFor(std::chrono::seconds(20), "the program's status on the terminal");
    for (int i = 0; i < 200 && screen.find("status ") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        screen = terminal.screen();
    }
    EXPECT_NE(screen.find("status 1\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Error SDL_SetVideoMode : "), std::string::npos) << "the screen:\n" << screen;
}

#endif

}  // namespace
