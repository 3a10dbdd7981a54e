// The test helpers that watch and end other processes: they must neither end the test process
// on a window that vanished nor leave processes behind when a test process dies.
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "program_runner.h"
#include "time_limits.h"
#include "x11_client.h"
#include "xvfb.h"

namespace {

int errorsSeen = 0;

int countError(Display *, XErrorEvent *)
{
    ++errorsSeen;
    return 0;
}

class X11Client : public ::testing::Test {
protected:
    void SetUp() override
    {
        display_ = XOpenDisplay(server_.display().c_str());
        ASSERT_NE(display_, nullptr);
        errorsSeen = 0;
        previous_ = XSetErrorHandler(countError);
    }

    void TearDown() override
    {
        XSetErrorHandler(previous_);
        XCloseDisplay(display_);
    }

    Window createWindow(Window parent, const char *name)
    {
        const Window window = XCreateSimpleWindow(display_, parent, 0, 0, 10, 10, 0, 0, 0);
        XStoreName(display_, window, name);
        XSync(display_, False);
        return window;
    }

    Xvfb server_;
    Display *display_ = nullptr;
    int (*previous_)(Display *, XErrorEvent *) = nullptr;
};

TEST_F(X11Client, FindsANamedWindowBelowAnother)
{
    const Window outer = createWindow(DefaultRootWindow(display_), "outer");
    const Window inner = createWindow(outer, "inner");
    EXPECT_EQ(findNamedWindow(display_, DefaultRootWindow(display_), "inner"), inner);
    EXPECT_EQ(findNamedWindow(display_, DefaultRootWindow(display_), "nobody"), 0u);
    EXPECT_FALSE(isViewable(display_, inner));
    XMapWindow(display_, outer);
    XMapWindow(display_, inner);
    XSync(display_, False);
    EXPECT_TRUE(isViewable(display_, inner));
}

TEST_F(X11Client, AWindowThatHasGoneIsNoWindowAndNoError)
{
    const Window gone = createWindow(DefaultRootWindow(display_), "gone");
    XDestroyWindow(display_, gone);
    XSync(display_, False);

    EXPECT_EQ(findNamedWindow(display_, gone, "anything"), 0u);
    EXPECT_FALSE(isViewable(display_, gone));
    EXPECT_EQ(errorsSeen, 0);

    // Afterwards errors reach the handler that was there before.
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, gone, &attributes);
    XSync(display_, False);
    EXPECT_EQ(errorsSeen, 1);
}

TEST(Program, EndsWhenTheProcessThatStartedItDies)
{
    // A middle process starts a long sleep the way a test starts the program, then dies without
    // cleaning up. The sleep shares the middle process's standard error, as the program shares
    // a test's; that output must close soon, or a test runner would wait on it.
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    const pid_t middle = fork();
    if (middle == 0) {
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        close(errors[1]);
        ProgramOptions options;
        options.workingDirectory = "/";
        options.wrapper = {"sleep"};
        new Program("60", options);  // sleep 60, never ended by us
        _exit(1);
    }
    close(errors[1]);
    pollfd closed = {errors[0], POLLIN, 0};
    const auto started = std::chrono::steady_clock::now();
    char c;
    while (poll(&closed, 1, 10000) == 1 && read(errors[0], &c, 1) > 0) {
    }
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    close(errors[0]);
    waitpid(middle, nullptr, 0);
    EXPECT_LT(waited.count(), 5000) << "ms: the started process outlived the one that started it";
}

// An X server that starts but never reports its display (here a stand-in that only sleeps,
// found first on the PATH) fails the test in bounded time instead of hanging it: two starts,
// here of half a second each.
TEST(XvfbServer, ThatNeverReportsItsDisplayIsGivenUpOn)
{
    Folder folder;
    folder.write("Xvfb", "#!/bin/sh\nexec sleep 600\n");
    ASSERT_EQ(chmod((folder.path() + "/Xvfb").c_str(), 0755), 0);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (folder.path() + ":" + path).c_str(), 1);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(Xvfb(500), std::runtime_error);
    setenv("PATH", path.c_str(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// A test's waits must fit in ctest's limit for it, or the test fails saying so, when the wait
// that overflows it is declared; each test counts its own.
TEST(TimeLimits, AWaitBeyondCtestsLimitFailsTheTest)
{
    allowFor(std::chrono::seconds(SPRITEBURST_CTEST_TIMEOUT - 10), "most of the limit");
    EXPECT_NONFATAL_FAILURE(allowFor(std::chrono::seconds(11), "the rest and more"),
                            "for the rest and more, this test may wait");
}

TEST(TimeLimits, EachTestCountsItsOwnWaits)
{
    allowFor(std::chrono::seconds(SPRITEBURST_CTEST_TIMEOUT - 10), "most of the limit, again");
}

}  // namespace
