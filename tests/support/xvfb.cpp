#include "xvfb.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "program_runner.h"

namespace {

// How long a new server may take to report its display. Xvfb tries display numbers one by
// one until one is free, which takes a while when many tests start servers at once; a
// server that has not answered by then is killed and started once more, and then reported,
// not waited for until the test's timeout.
const int START_TIMEOUT_MS = 15000;
const int STARTS = 2;

}  // namespace

Xvfb::Xvfb()
{
    for (int start = 0; start < STARTS && display_.empty(); ++start) {
        display_ = startServer();
    }
    if (display_.empty()) {
        throw std::runtime_error("Xvfb reported no display within " +
                                 std::to_string(START_TIMEOUT_MS / 1000) + " s, " + std::to_string(STARTS) +
                                 " times (is it installed?)");
    }
}

std::string Xvfb::startServer()
{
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
    close(fds[1]);
    std::string number;
    pollfd reply = {fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&reply, 1, START_TIMEOUT_MS) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty() || c != '\n') {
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
