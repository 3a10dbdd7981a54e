// What a terminal shows, read from a real terminal emulator (tmux) with a server of its own,
// for the tests of what a program leaves on the screen.
#pragma once

#include <string>

#include "folder.h"

class Terminal {
public:
    Terminal();
    ~Terminal();  // ends the terminal's server, and whatever runs in it
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    // Starts `command` in a new 120 x 30 terminal; false when tmux could not.
    bool start(const std::string &command);

    // The text on the terminal's screen now, a line for each row.
    std::string screen();

private:
    Folder folder_;
    std::string socket_;
};
