// The sanitize build's own proof that it is sanitized: a read past a heap block and a signed
// overflow, each of which AddressSanitizer or UndefinedBehaviorSanitizer must report and stop
// on. Built as every build is, it runs in the sanitize preset alone.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <memory>

namespace {

// The sizes and values go through volatile, so that no optimiser can see or fold the faults.
int readPastTheEnd(std::size_t length)
{
    std::unique_ptr<int[]> block(new int[length]());
    volatile std::size_t past = length;
    return block[past];
}

int addOne(int value)
{
    volatile int one = 1;
    return value + one;
}

TEST(Sanitizers, StopOnAReadPastAHeapBlock)
{
    EXPECT_DEATH(std::printf("%d\n", readPastTheEnd(4)), "AddressSanitizer: heap-buffer-overflow");
}

TEST(Sanitizers, StopOnASignedOverflow)
{
    EXPECT_DEATH(std::printf("%d\n", addOne(INT_MAX)), "runtime error: signed integer overflow");
}

}  // namespace
