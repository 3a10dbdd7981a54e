// The event drain at the top of every frame.
#pragma once

// Whether the user asks the demo to end: drains SDL's queue, polling it until it is empty,
// and returns true as soon as it meets a key press or a close request, leaving whatever is
// queued behind it untouched; every other event is discarded.
bool quitRequested();
