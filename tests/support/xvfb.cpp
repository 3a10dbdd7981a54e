/*
 * Forks an Xvfb and reads the display number it writes to a pipe: "99" and a newline become ":99".
 * The constructor repeats this until a start succeeds or the starts run out, and the destructor
 * ends the server that was kept. ensureDisplay() publishes such a server through DISPLAY, so later
 * calls find it set and return early.
 */
#include "xvfb.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "time_limits.h"

#include "program_runner.h"

namespace {

// A server that has not reported its display in time is killed and started once more, and
// then reported, not waited for until the test's timeout.
const int STARTS = 2;

}  // namespace

Xvfb::Xvfb(int startTimeoutMs)
{
    for (int start = 0; start < STARTS && display_.empty(); ++start) {
        display_ = startServer(startTimeoutMs);
    }
    if (display_.empty()) {
        throw std::runtime_error("Xvfb reported no display within " + std::to_string(startTimeoutMs) +
                                 " ms, " + std::to_string(STARTS) + " times (is it installed?)");
    }
}

std::string Xvfb::startServer(int startTimeoutMs)
{
    allowFor(std::chrono::milliseconds(startTimeoutMs), "the X server to start");
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        endWithParent(SIGTERM, parent);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
               "1024x768x24", static_cast<char *>(nullptr));
        _exit(127);
    }
    // With this copy closed, the pipe ends once Xvfb exits, so a failed exec is noticed without
    // waiting out the timeout.
    close(fds[1]);
    std::string number;
    pollfd reply = {fds[0], POLLIN, 0};
    char c = 0;
    // The timeout applies to each byte, not to the whole number.
    while (poll(&reply, 1, startTimeoutMs) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty() || c != '\n') {
        // The destructor does not run when the constructor throws, so a failed server must be
        // killed and reaped here.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return "";
    }
    return ":" + number;
}

Xvfb::~Xvfb()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

void ensureDisplay()
{
    const char *display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
        return;
    }
    static Xvfb server;  // ends with the process
    setenv("DISPLAY", server.display().c_str(), 1);
}
