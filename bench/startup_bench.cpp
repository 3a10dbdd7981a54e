// Start-up time, from exec to the first swapped frame: the program beside a bare SDL and
// OpenGL program that opens the same window. Both run with the first-swap probe preloaded.
#include <chrono>
#include <cstdint>
#include <string>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

// The probe reads the same system-wide clock, which is what lets a time taken in the child be
// subtracted from one taken here.
int64_t monotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void startUp(benchmark::State &state, const char *program)
{
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        // Read before fork, so the cost of creating the process and of exec is part of the result.
        const int64_t started = monotonicNanoseconds();
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            setenv("LD_PRELOAD", FIRST_SWAP_PROBE, 1);
            // The write end stays open across exec, and its number travels as text for the probe
            // to parse.
            setenv("FIRST_SWAP_FD", std::to_string(fds[1]).c_str(), 1);
            execl(program, program, static_cast<char *>(nullptr));
            // Reached only when execl fails; the parent then reads end of file instead of a time.
            _exit(127);
        }
        // The parent must drop its own write end, or read would block for ever when the child
        // exits without writing.
        close(fds[1]);
        int64_t swapped = 0;
        const bool got = read(fds[0], &swapped, sizeof swapped) == sizeof swapped;
        close(fds[0]);
        int status = 0;
        // Reaps the child before the next iteration. Its status is not consulted: receiving all
        // eight bytes is the test of success.
        waitpid(pid, &status, 0);
        if (!got) {
            state.SkipWithError((std::string(program) + " never swapped a frame").c_str());
            return;
        }
        state.SetIterationTime(static_cast<double>(swapped - started) / 1e9);
    }
}

BENCHMARK_CAPTURE(startUp, spriteburst, SPRITEBURST_EXE)
    ->Name("startup/spriteburst")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, bare_window, BARE_WINDOW_EXE)
    ->Name("startup/bare_window")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
