// Prints a digest of the particle pool's bytes after 0, 1, 500, 501 and 502 steps, so that
// builds for different platforms can be compared bit for bit.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "particles.h"

namespace {

// FNV-1a over every byte of the pool.
uint64_t digest()
{
    uint64_t hash = 14695981039346656037ull;
    unsigned char bytes[sizeof particles];
    std::memcpy(bytes, particles, sizeof particles);
    for (unsigned char b : bytes) {
        hash = (hash ^ b) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

int main()
{
    initParticles();
    int steps = 0;
    for (const int target : {0, 1, 500, 501, 502}) {
        while (steps < target) {
            updateParticles();
            ++steps;
        }
        std::printf("%d %016llx\n", steps, static_cast<unsigned long long>(digest()));
    }
    return 0;
}
