// Preloaded into a program to time its start-up: on the first SDL_GL_SwapBuffers it swaps,
// writes the monotonic clock (nanoseconds) to the file descriptor FIRST_SWAP_FD names, and
// ends the process.
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include <dlfcn.h>
#include <unistd.h>

extern "C" void SDL_GL_SwapBuffers()
{
    using Swap = void (*)();
    const Swap swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    swap();
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t nanoseconds = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    const char *fd = std::getenv("FIRST_SWAP_FD");
    if (fd != nullptr && write(std::atoi(fd), &nanoseconds, sizeof nanoseconds) != sizeof nanoseconds) {
        _exit(2);
    }
    _exit(0);
}
