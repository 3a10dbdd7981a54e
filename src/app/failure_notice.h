// How a start-up failure reaches a user who has no terminal to read it in.
#pragma once

// On Windows, where the program is started from Explorer or a shortcut and its standard
// output goes nowhere to be seen, shows `message` in a message box titled "spriteburst", with
// an error icon and OK, and returns once the user has closed it. Elsewhere it does nothing:
// the line on standard output is the report.
#ifdef _WIN32
void showFailureNotice(const char *message);
#else
inline void showFailureNotice(const char *)
{
}
#endif
