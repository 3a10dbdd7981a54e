// Starting the real program as a user would, and watching its window from another X client.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

#include "folder.h"       // for the tests that start the program in a folder of their own
#include "time_limits.h"  // each wait counted against ctest's limit

// The caption the program's window must have, from support/window_caption.txt.
const char *const PROGRAM_CAPTION = SPRITEBURST_EXPECTED_CAPTION;

struct ProgramOptions {
    std::string display;  // DISPLAY; "" runs it with no display at all
    std::string workingDirectory;
    std::string videoDriver = "x11";       // SDL_VIDEODRIVER; "" leaves it unset
    std::string libraryPath;               // LD_LIBRARY_PATH, when not empty
    std::vector<std::string> wrapper;      // a command that runs the program, such as a tracer
    std::vector<std::string> environment;  // NAME=VALUE settings besides
    std::string errorFile;                 // where standard error goes, when not empty
    std::vector<std::string> arguments;
};

// Called in a child between fork and exec: the child gets `signal` when the test process ends,
// however it ends. Otherwise a test process that dies early leaves its children holding its
// output open, and the test runner waits for them until the test's timeout.
void endWithParent(int signal, pid_t parent);

// One run of the program with its standard output captured; killed if still running at the end.
class Program {
public:
    Program(const std::string &executable, const ProgramOptions &options);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    bool running();

    // Waits for the process to end; returns its exit status, or -1 if it did not end in time
    // or ended by a signal.
    int waitForExit(std::chrono::seconds timeout = std::chrono::seconds(30));

    // Everything it wrote to standard output so far.
    std::string output();

private:
    void poll();

    pid_t pid_ = -1;
    int stdout_ = -1;
    int status_ = 0;
    bool exited_ = false;
    std::string output_;
};
