/*
 * Forks a child that runs a command with a chosen display, environment and directory, and collects
 * its standard output through a pipe. running() and waitForExit() work through poll(), which
 * drains the pipe before checking for the exit, so a child that writes a lot is not left blocked
 * on a full pipe while a test waits. Once poll() has reaped the child, exited_ keeps later calls
 * and the destructor from using a pid that the system may have given to another process.
 */
#include "program_runner.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

void endWithParent(int signal, pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, signal);
    if (getppid() != parent) {  // it ended before the request took effect
        raise(signal);
    }
}

Program::Program(const std::string &executable, const ProgramOptions &options)
{
    int out[2];
    if (pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // The wrapper goes first because execvp() starts the first word: wrapper {a, b} and arguments
    // {c} give "a b executable c".
    std::vector<std::string> command = options.wrapper;
    command.push_back(executable);
    command.insert(command.end(), options.arguments.begin(), options.arguments.end());
    // Taken before the fork, since getppid() in the child names a different process if the parent
    // has already ended.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        endWithParent(SIGKILL, parent);
        dup2(out[1], STDOUT_FILENO);
        if (!options.errorFile.empty()) {
            const int error = open(options.errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (error >= 0) {
                dup2(error, STDERR_FILENO);
                close(error);
            }
        }
        close(out[0]);
        close(out[1]);
        if (options.display.empty()) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        } else {
            setenv("DISPLAY", options.display.c_str(), 1);
        }
        if (options.videoDriver.empty()) {
            unsetenv("SDL_VIDEODRIVER");
        } else {
            setenv("SDL_VIDEODRIVER", options.videoDriver.c_str(), 1);
        }
        if (!options.libraryPath.empty()) {
            setenv("LD_LIBRARY_PATH", options.libraryPath.c_str(), 1);
        }
        for (const std::string &setting : options.environment) {
            putenv(const_cast<char *>(setting.c_str()));  // the child's copy, kept until exec
        }
        // _exit() skips the exit handlers and stdio buffers inherited from the test process.
        // waitForExit() reports 126 for a directory that could not be entered and 127 for a
        // command that could not be started.
        if (chdir(options.workingDirectory.c_str()) != 0) {
            _exit(126);
        }
        std::vector<char *> argv;
        for (std::string &word : command) {
            argv.push_back(&word[0]);
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    stdout_ = out[0];
    // Without this, the loop in output() would block on an empty pipe until the child wrote more
    // or closed it.
    fcntl(stdout_, F_SETFL, O_NONBLOCK);
}

Program::~Program()
{
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(stdout_);
}

bool Program::running()
{
    poll();
    return !exited_;
}

int Program::waitForExit(std::chrono::seconds timeout)
{
    allowFor(timeout, "the program to end");
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!exited_) {
        return -1;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::string Program::output()
{
    char buffer[4096];
    ssize_t n;
    while ((n = read(stdout_, buffer, sizeof buffer)) > 0) {
        output_.append(buffer, static_cast<size_t>(n));
    }
    return output_;
}

void Program::poll()
{
    output();
    if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) {
        exited_ = true;
        // The child may have written between the first drain and its exit, so what remains in the
        // pipe is collected now.
        output();
    }
}
