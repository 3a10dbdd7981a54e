// A private virtual X server for one test process.
#pragma once

#include <string>

#include <sys/types.h>

class Xvfb {
public:
    // Starts Xvfb on a free display (-displayfd) that does not reset when clients leave.
    // Xvfb tries display numbers one by one until one is free, which takes a while when many
    // tests start servers at once; it throws when no server reports its display in time.
    explicit Xvfb(int startTimeoutMs = 15000);
    ~Xvfb();
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;

    const std::string &display() const { return display_; }

private:
    std::string startServer(int startTimeoutMs);  // the display, or "" when none was reported

    pid_t pid_ = -1;
    std::string display_;
};

// Makes sure DISPLAY names an X server: the one the test run set, or else a private Xvfb
// that lives until the process ends.
void ensureDisplay();
