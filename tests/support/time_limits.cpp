// The running test's waits, added up against ctest's limit.
#include "time_limits.h"

#include <gtest/gtest.h>

namespace {

std::chrono::milliseconds ctestLimit(0);           // 0: not known, as in a benchmark
const ::testing::TestInfo *countedTest = nullptr;  // whose waits `counted` adds up; none in a set-up
std::chrono::milliseconds counted(0);

}  // namespace

bool setCtestLimit(std::chrono::seconds limit)
{
    ctestLimit = limit;
    return true;
}

void allowFor(std::chrono::milliseconds limit, const char *what)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // ctest runs each test in a process of its own, its suite's set-up first: what the set-up
    // waits for counts towards the test after it. Run all in one process, each test counts anew.
    if (test != countedTest) {
        if (countedTest != nullptr) {
            counted = std::chrono::milliseconds(0);
        }
        countedTest = test;
    }
    counted += limit;
    if (ctestLimit.count() > 0 && counted > ctestLimit) {
        using Seconds = std::chrono::duration<double>;
        ADD_FAILURE() << "waiting up to " << Seconds(limit).count() << " s for " << what
                      << ", this test may wait " << Seconds(counted).count()
                      << " s in all, and ctest gives it " << Seconds(ctestLimit).count()
                      << " s: raise its TIMEOUT in tests/CMakeLists.txt";
    }
}
