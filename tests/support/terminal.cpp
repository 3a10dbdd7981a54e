/*
 * Runs tmux through shell commands that all name one socket in the object's own folder, so start,
 * screen and the destructor reach the same server.
 */
#include "terminal.h"

#include <cstdio>
#include <cstdlib>

Terminal::Terminal() : socket_(folder_.path() + "/tmux")
{
}

Terminal::~Terminal()
{
    std::system(("tmux -S '" + socket_ + "' kill-server 2>/dev/null").c_str());
}

bool Terminal::start(const std::string &command)
{
    // The shell reads `command` inside double quotes first, so a `$` or a double quote in it needs
    // escaping.
    const std::string line =
        "tmux -S '" + socket_ + "' -f /dev/null new-session -d -x 120 -y 30 \"" + command + "\"";
    return std::system(line.c_str()) == 0;
}

std::string Terminal::screen()
{
    std::string text;
    FILE *pipe = popen(("tmux -S '" + socket_ + "' capture-pane -p").c_str(), "r");
    if (pipe == nullptr) {
        return text;
    }
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        text.append(chunk, got);
    }
    pclose(pipe);
    return text;
}
