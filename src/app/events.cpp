// Only an event's type decides anything: any key press or a close request ends the demo.
#include "events.h"

#include "SDL.h"

bool quitRequested()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_QUIT) {
            return true;
        }
    }
    return false;
}
