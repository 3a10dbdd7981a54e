#include "x11_client.h"

#include <cstring>
#include <thread>

#include "program_runner.h"

namespace {

int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

// Windows come and go while another client looks at them: SDL replaces its first window as it
// starts up, and the program may end at any moment. A request about a window that has just
// gone then fails, which must be an answer (0) rather than the end of the test process, as
// Xlib's default error handler would make it.
class ToleratedErrors {
public:
    explicit ToleratedErrors(Display *display) : display_(display)
    {
        XSync(display_, False);  // errors of earlier requests still go to the usual handler
        previous_ = XSetErrorHandler(ignoreError);
    }
    ~ToleratedErrors()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    ToleratedErrors(const ToleratedErrors &) = delete;
    ToleratedErrors &operator=(const ToleratedErrors &) = delete;

private:
    Display *display_;
    int (*previous_)(Display *, XErrorEvent *);
};

Window searchTree(Display *display, Window parent, const char *name)
{
    Window root, parentOut, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        char *windowName = nullptr;
        if (XFetchName(display, children[i], &windowName) && windowName != nullptr) {
            if (std::strcmp(windowName, name) == 0) {
                found = children[i];
            }
            XFree(windowName);
        }
        if (found == 0) {
            found = searchTree(display, children[i], name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

}  // namespace

Window findNamedWindow(Display *display, Window parent, const char *name)
{
    ToleratedErrors tolerated(display);
    return searchTree(display, parent, name);
}

bool isViewable(Display *display, Window window)
{
    ToleratedErrors tolerated(display);
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

Window waitForWindow(Display *display, Program &program, const char *name, std::chrono::seconds timeout)
{
    allowFor(timeout, "a window");
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline && program.running()) {
        const Window window = findNamedWindow(display, DefaultRootWindow(display), name);
        if (window != 0 && isViewable(display, window)) {
            return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

void requestClose(Display *display, Window window)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}
