// send_close_request CAPTION: asks the window named CAPTION to close, as a window manager
// does when its close button is clicked (a WM_PROTOCOLS / WM_DELETE_WINDOW client message).
#include <cstdio>

#include "x11_client.h"

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CAPTION\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    const Window window = findNamedWindow(display, DefaultRootWindow(display), argv[1]);
    if (window == 0) {
        std::fprintf(stderr, "%s: no window named \"%s\"\n", argv[0], argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    requestClose(display, window);
    XCloseDisplay(display);
    return 0;
}
