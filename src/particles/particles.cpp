// Particle pool, motion and random source. The arithmetic is written out step by step
// because every colour and position must come out the same to the last bit.
#include "particles.h"

namespace {

const uint32_t RANDOM_MULTIPLIER = 214013u;
const uint32_t RANDOM_INCREMENT = 2531011u;
const int RANDOM_MAX = 32767;  // the generator's largest value, and randomRange's divisor

const float VELOCITY_LIMIT = 0.01f;  // single precision: 0.009999999776482582

}  // namespace

Particle particles[PARTICLE_COUNT];
uint32_t randomState = 1;

void seedRandom(uint32_t state)
{
    randomState = state;
}

int nextRandom()
{
    randomState = randomState * RANDOM_MULTIPLIER + RANDOM_INCREMENT;  // modulo 2^32
    return static_cast<int>((randomState >> 16) & 0x7FFFu);
}

float randomRange(float min, float max)
{
    const float t = static_cast<float>(static_cast<double>(nextRandom()) / RANDOM_MAX);
    const double lo = min;
    const double hi = max;
    return static_cast<float>(lo + (hi - lo) * static_cast<double>(t));
}

void initParticles()
{
    for (Particle &p : particles) {
        p.color.r = randomRange(0.0f, 1.0f);
        p.color.g = randomRange(0.0f, 1.0f);
        p.color.b = randomRange(0.0f, 1.0f);
        p.position = Vector3{0.0f, 0.0f, 0.0f};
        p.velocity.x = randomRange(-VELOCITY_LIMIT, VELOCITY_LIMIT);
        p.velocity.y = randomRange(-VELOCITY_LIMIT, VELOCITY_LIMIT);
        p.velocity.z = randomRange(-VELOCITY_LIMIT, VELOCITY_LIMIT);
        p.age = 0;
    }
}

long stepToFrame(long frame)
{
    long steps = 0;
    for (; steps < frame - 1; ++steps) {
        updateParticles();
    }
    return steps;
}

void updateParticles()
{
    for (Particle &p : particles) {
        p.position.x += p.velocity.x;
        p.position.y += p.velocity.y;
        p.position.z += p.velocity.z;
        ++p.age;
        if (p.age > PARTICLE_LIFETIME) {
            p.age = 0;
            p.position = Vector3{0.0f, 0.0f, 0.0f};
        }
    }
}
