// What a test may wait for in all, against the limit ctest gives it. Each wait of the helpers,
// and each deadline that a test sets itself, is declared first with allowFor(); once the
// limits declared in one test add up to more than ctest's limit for it, the test fails at
// once, naming the wait. So a test always ends on a limit of its own, saying what it waited
// for, and never on ctest's, which says nothing.
#pragma once

#include <chrono>

// Declares a wait of at most `limit` for `what` in the running test.
void allowFor(std::chrono::milliseconds limit, const char *what);

// Sets the limit that ctest gives each test of this program; true. tests/CMakeLists.txt
// compiles the limit into every test program as SPRITEBURST_CTEST_TIMEOUT (seconds), and this
// header registers it in each of its files.
bool setCtestLimit(std::chrono::seconds limit);

#ifdef SPRITEBURST_CTEST_TIMEOUT
namespace {
[[maybe_unused]] const bool ctestLimitSet = setCtestLimit(std::chrono::seconds(SPRITEBURST_CTEST_TIMEOUT));
}
#endif
