// spriteburst: 1200 point sprites burst from the centre and return every 501 frames,
// until a key press or a close request.
#include <cstdio>
#include <cstdlib>

#include "SDL.h"

#include "demo.h"
#include "events.h"
#include "failure_notice.h"

int main(int argc, char *argv[])
{
    (void)argc;  // the command line is accepted and ignored
    (void)argv;

    char error[512] = "";
    if (!startUp(error, sizeof error)) {
        SDL_Quit();  // first: a text-mode video driver clears its screen as it ends
        std::printf("%s\n", error);
        std::fflush(stdout);  // out before the message box waits for the user
        showFailureNotice(error);
        std::exit(EXIT_FAILURE);
    }
    for (;;) {
        if (quitRequested()) {
            SDL_Quit();
            std::exit(EXIT_SUCCESS);
        }
        runFrame();
    }
}
