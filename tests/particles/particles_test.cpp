// The random source and the pool, checked against the rules computed here from scratch.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "particles/particles.h"

namespace {

const uint32_t MULTIPLIER = 214013u;
const uint32_t INCREMENT = 2531011u;

// The multiplier's inverse modulo 2^32 (Newton's iteration), to step the generator back.
uint32_t inverseMultiplier()
{
    uint32_t inverse = MULTIPLIER;
    for (int i = 0; i < 5; ++i) {
        inverse *= 2u - MULTIPLIER * inverse;
    }
    return inverse;
}

// Sets the generator so that its next draw is `value`.
void forceNextDraw(int value)
{
    const uint32_t next = static_cast<uint32_t>(value) << 16;
    seedRandom((next - INCREMENT) * inverseMultiplier());
}

// The rules written out again, apart from the code under test. Every intermediate is
// stored through a volatile, so no optimiser can keep more precision than the rules allow.
struct Reference {
    uint32_t state = 1;

    int draw()
    {
        state = static_cast<uint32_t>((static_cast<uint64_t>(state) * MULTIPLIER + INCREMENT) & 0xFFFFFFFFu);
        return static_cast<int>(state >> 16) & 0x7FFF;
    }

    float range(float lo, float hi)
    {
        volatile double quotient = draw() / 32767.0;
        volatile float t = static_cast<float>(quotient);
        volatile double blend =
            static_cast<double>(lo) + (static_cast<double>(hi) - lo) * static_cast<double>(t);
        return static_cast<float>(blend);
    }
};

struct ReferenceParticle {
    float color[3];
    float velocity[3];
};

std::vector<ReferenceParticle> referencePool()
{
    Reference random;
    std::vector<ReferenceParticle> pool(PARTICLE_COUNT);
    for (ReferenceParticle &p : pool) {
        for (float &c : p.color) {
            c = random.range(0.0f, 1.0f);
        }
        for (float &v : p.velocity) {
            v = random.range(-0.01f, 0.01f);
        }
    }
    return pool;
}

// Where a particle is after `steps` steps: every 501st step puts it back at the origin.
float referencePosition(float velocity, int steps)
{
    float position = 0.0f;
    for (int step = 1; step <= steps; ++step) {
        position = (step % 501 == 0) ? 0.0f : position + velocity;
    }
    return position;
}

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Fills the pool as the program does, from the generator's first state. The pool is filled
// and moved on 300 steps first, so that a filling which left any position or age as it found
// it would show.
void fillFresh()
{
    seedRandom(12345);
    initParticles();
    for (int s = 0; s < 300; ++s) {
        updateParticles();
    }
    seedRandom(1);
    initParticles();
}

TEST(RandomSource, FirstDrawFromTheInitialStateIs41)
{
    seedRandom(1);
    EXPECT_EQ(nextRandom(), 41);
}

// Read during static initialisation, before any test has drawn.
const uint32_t stateAtLoad = randomState;

TEST(RandomSource, GeneratorStartsAtOne)
{
    EXPECT_EQ(stateAtLoad, 1u);
}

TEST(RandomSource, RangeReachesBothEndsExactly)
{
    struct Case {
        float min, max;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{-0.01f, 0.01f}, Case{-3.5f, 7.25f}}) {
        forceNextDraw(0);
        EXPECT_TRUE(sameBits(randomRange(c.min, c.max), c.min)) << c.min << ".." << c.max;
        forceNextDraw(32767);
        EXPECT_TRUE(sameBits(randomRange(c.min, c.max), c.max)) << c.min << ".." << c.max;
    }
}

TEST(RandomSource, EveryDrawStaysInsideTheRange)
{
    for (int value = 0; value <= 32767; ++value) {
        forceNextDraw(value);
        const float r = randomRange(-0.01f, 0.01f);
        ASSERT_GE(r, -0.01f) << "draw " << value;
        ASSERT_LE(r, 0.01f) << "draw " << value;
    }
}

TEST(ParticlePool, FillingMatchesTheRules)
{
    fillFresh();
    const std::vector<ReferenceParticle> expected = referencePool();
    EXPECT_TRUE(sameBits(particles[0].color.r, static_cast<float>(41 / 32767.0)));
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        const Particle &p = particles[i];
        const float color[3] = {p.color.r, p.color.g, p.color.b};
        const float velocity[3] = {p.velocity.x, p.velocity.y, p.velocity.z};
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(sameBits(color[k], expected[i].color[k])) << "particle " << i << " colour " << k;
            ASSERT_TRUE(sameBits(velocity[k], expected[i].velocity[k]))
                << "particle " << i << " velocity " << k;
        }
        ASSERT_EQ(p.position.x, 0.0f);
        ASSERT_EQ(p.position.y, 0.0f);
        ASSERT_EQ(p.position.z, 0.0f);
        ASSERT_EQ(p.age, 0);
    }
}

// Particle 0 as exact arithmetic gives it (worked out apart from any C++ compiler).
TEST(ParticlePool, FirstParticleHasItsExactValues)
{
    fillFresh();
    const Particle &p = particles[0];
    const float expected[6] = {0x1.48029p-10f, 0x1.208e42p-1f,  0x1.8be318p-3f,
                               0x1.94ac1ep-8f, 0x1.bdb198p-10f, -0x1.a617d6p-12f};
    const float actual[6] = {p.color.r, p.color.g, p.color.b, p.velocity.x, p.velocity.y, p.velocity.z};
    const char *const names[6] = {"red", "green", "blue", "velocity x", "velocity y", "velocity z"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(sameBits(actual[k], expected[k]))
            << names[k] << ": " << std::hexfloat << actual[k] << ", expected " << expected[k];
    }
}

TEST(ParticlePool, TwoFillingsAreIdentical)
{
    fillFresh();
    std::vector<Particle> first(particles, particles + PARTICLE_COUNT);
    fillFresh();
    EXPECT_EQ(std::memcmp(first.data(), particles, sizeof particles), 0);
}

TEST(ParticlePool, PositionsAfterStepsMatchBitForBit)
{
    const std::vector<ReferenceParticle> expected = referencePool();
    for (const int steps : {1, 2, 500, 501, 502, 1002, 1003}) {
        fillFresh();
        for (int s = 0; s < steps; ++s) {
            updateParticles();
        }
        for (int i = 0; i < PARTICLE_COUNT; ++i) {
            const Particle &p = particles[i];
            const float position[3] = {p.position.x, p.position.y, p.position.z};
            for (int k = 0; k < 3; ++k) {
                ASSERT_TRUE(sameBits(position[k], referencePosition(expected[i].velocity[k], steps)))
                    << "after " << steps << " steps, particle " << i << " axis " << k << ": " << position[k];
            }
            ASSERT_EQ(p.age, steps % 501) << "after " << steps << " steps, particle " << i;
        }
    }
}

TEST(ParticlePool, StepsLeaveColorAndVelocityAlone)
{
    fillFresh();
    std::vector<Particle> before(particles, particles + PARTICLE_COUNT);
    for (int s = 0; s < 502; ++s) {
        updateParticles();
    }
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        ASSERT_EQ(std::memcmp(&before[i].color, &particles[i].color, sizeof(Color3)), 0) << i;
        ASSERT_EQ(std::memcmp(&before[i].velocity, &particles[i].velocity, sizeof(Vector3)), 0) << i;
    }
}

TEST(ParticlePool, AfterFiveHundredStepsEveryParticleIsWithinFiveUnits)
{
    fillFresh();
    for (int s = 0; s < 500; ++s) {
        updateParticles();
    }
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        const Particle &p = particles[i];
        const float position[3] = {p.position.x, p.position.y, p.position.z};
        const float velocity[3] = {p.velocity.x, p.velocity.y, p.velocity.z};
        for (int axis = 0; axis < 3; ++axis) {
            const char name = "xyz"[axis];
            ASSERT_LE(std::fabs(position[axis]), 5.0f) << "particle " << i << ", axis " << name;
            ASSERT_NEAR(position[axis], 500.0f * velocity[axis], 1e-4f)
                << "particle " << i << ", axis " << name;
        }
    }
}

}  // namespace
