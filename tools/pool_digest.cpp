// Prints a digest of the particle pool after 0, 1, 500, 501 and 502 steps, so that builds for
// other platforms and CPUs can be compared bit for bit. The digest is of the values, each
// taken as its 32 bits in little-endian order, so a big-endian CPU that moves the particles
// to the same bits prints the same digest.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "particles.h"

namespace {

// FNV-1a, fed one 32-bit value at a time, least significant byte first.
struct Digest {
    uint64_t hash = 14695981039346656037ull;
};

void addWord(Digest &digest, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8) {
        digest.hash = (digest.hash ^ ((word >> shift) & 0xFFu)) * 1099511628211ull;
    }
}

void addFloat(Digest &digest, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    addWord(digest, bits);
}

uint64_t poolDigest()
{
    Digest digest;
    for (const Particle &p : particles) {
        for (const float value : {p.position.x, p.position.y, p.position.z, p.color.r, p.color.g, p.color.b,
                                  p.velocity.x, p.velocity.y, p.velocity.z}) {
            addFloat(digest, value);
        }
        addWord(digest, static_cast<uint32_t>(p.age));
    }
    return digest.hash;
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
        std::printf("%d %016llx\n", steps, static_cast<unsigned long long>(poolDigest()));
    }
    return 0;
}
