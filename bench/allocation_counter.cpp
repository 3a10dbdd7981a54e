/*
 * Supplies the C allocation functions itself and forwards them to glibc's __libc_ functions,
 * adding one to a shared atomic total on the way back. Memory still comes from glibc's own heap.
 * The total only grows, so a caller measures a stretch of work by subtracting two readings.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<long> allocations{0};

void *counted(void *pointer)
{
    // Relaxed order is enough: the total stands alone and publishes no other data between threads.
    allocations.fetch_add(1, std::memory_order_relaxed);
    return pointer;
}

}  // namespace

long allocationsSoFar()
{
    return allocations.load();
}

extern "C" {

void *malloc(size_t size)
{
    return counted(__libc_malloc(size));
}

void *calloc(size_t count, size_t size)
{
    return counted(__libc_calloc(count, size));
}

void *realloc(void *pointer, size_t size)
{
    return counted(__libc_realloc(pointer, size));
}

void *memalign(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

void *aligned_alloc(size_t alignment, size_t size)
{
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void **result, size_t alignment, size_t size)
{
    void *pointer = __libc_memalign(alignment, size);
    // A failure here returns before counting and leaves *result as it was.
    if (pointer == nullptr) {
        return ENOMEM;
    }
    *result = counted(pointer);
    return 0;
}
}
