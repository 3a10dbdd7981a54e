// Prints the version of the SDL 1.2 that the dynamic linker gives this program, as that SDL
// reports it itself: classic SDL 1.2 says 1.2.15, sdl12-compat 1.2.50 or later. The program
// tests run it with a runtime's library path to learn which SDL they start the demo on.
#include <cstdio>

#include "SDL.h"

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    const SDL_version *version = SDL_Linked_Version();
    std::printf("%d.%d.%d\n", version->major, version->minor, version->patch);
    return 0;
}
