// spriteburst: 1200 point sprites burst from the centre and return every 501 frames,
// until a key press or a close request.
#include <cstdlib>

#include "SDL.h"

#include "demo.h"
#include "events.h"

int main(int argc, char *argv[])
{
    (void)argc;  // the command line is accepted and ignored
    (void)argv;

    if (!startUp()) {
        SDL_Quit();
        std::exit(EXIT_FAILURE);
    }
    for (;;) {
        if (drainEvents()) {
            SDL_Quit();
            std::exit(EXIT_SUCCESS);
        }
        runFrame();
    }
}
