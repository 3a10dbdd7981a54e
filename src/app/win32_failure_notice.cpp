// The start-up failure's message box, on Windows.
#include "failure_notice.h"

#include <windows.h>

void showFailureNotice(const char *message)
{
    MessageBoxA(nullptr, message, "spriteburst", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
