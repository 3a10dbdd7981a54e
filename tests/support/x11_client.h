// A second X client beside the program under test: finds its window and acts on it the way
// a window manager would.
#pragma once

#include <chrono>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None  // Xlib's macro would replace one of GoogleTest's names

class Program;

// The first window, depth first, whose name is `name`; 0 when there is none. Windows that
// vanish during the search are passed over.
Window findNamedWindow(Display *display, Window parent, const char *name);

// Whether `window` is mapped and visible; false when it no longer exists.
bool isViewable(Display *display, Window window);

// Waits until a window named `name` is viewable; 0 if the program ends or time runs out first.
Window waitForWindow(Display *display, Program &program, const char *name,
                     std::chrono::seconds timeout = std::chrono::seconds(30));

// What a window manager sends when the user clicks the close button.
void requestClose(Display *display, Window window);
