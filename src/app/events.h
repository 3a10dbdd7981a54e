// The event drain at the top of every frame.
#pragma once

// Polls SDL's queue until it is empty. Returns true as soon as it meets a key press or a
// close request, leaving whatever is queued behind it untouched; every other event is
// discarded.
bool drainEvents();
