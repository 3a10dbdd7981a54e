// Prints a digest of the particle pool after 0, 1, 500, 501 and 502 steps, so that builds for
// other platforms and CPUs can be compared bit for bit. The digest is of the values, each
// taken as its 32 bits in little-endian order, so a big-endian CPU that moves the particles
// to the same bits prints the same digest.
//   pool_digest            prints "STEPS DIGEST" for each, after a comment that says how the
//                          committed file is written anew
//   pool_digest EXPECTED   also compares them with a file of such lines (lines that start
//                          with # are comments): status 1 when any differs or is missing
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "particles/particles.h"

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

// The next "STEPS DIGEST" line of a file of them, past comments: false at its end or at a line
// that is neither.
bool readExpected(FILE *file, int &steps, unsigned long long &digest)
{
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (line[0] != '#') {
            return std::sscanf(line, "%d %llx", &steps, &digest) == 2;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: %s [EXPECTED]\n", argv[0]);
        return 2;
    }
    FILE *expected = nullptr;
    if (argc == 2 && (expected = std::fopen(argv[1], "r")) == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    if (expected == nullptr) {
        std::printf("# The particle pool's digest after STEPS steps, which every build must give.\n"
                    "# After a change that moves the particles on purpose, write it anew with\n"
                    "# the test build's tool:\n"
                    "#   build-test/tools/pool_digest >tests/digest/pool_digest.txt\n");
    }
    initParticles();
    int steps = 0;
    int differences = 0;
    for (const int target : {0, 1, 500, 501, 502}) {
        while (steps < target) {
            updateParticles();
            ++steps;
        }
        const unsigned long long digest = poolDigest();
        std::printf("%d %016llx\n", steps, digest);
        if (expected != nullptr) {
            int expectedSteps = -1;
            unsigned long long expectedDigest = 0;
            if (!readExpected(expected, expectedSteps, expectedDigest) || expectedSteps != steps) {
                std::printf("  %s gives no digest after %d steps here\n", argv[1], steps);
                ++differences;
            } else if (expectedDigest != digest) {
                std::printf("  differs from %s, which expects %016llx\n", argv[1], expectedDigest);
                ++differences;
            }
        }
    }
    if (expected != nullptr) {
        std::fclose(expected);
        std::printf(differences == 0 ? "The pool moves to the expected bits\n"
                                     : "The pool moves otherwise than expected\n");
    }
    return differences == 0 ? 0 : 1;
}
