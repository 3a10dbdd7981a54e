// The particle pool: 1200 points that leave the origin together on straight lines and all
// come back to it every 501 steps, with the deterministic random source that sets them up.
#pragma once

#include <cstdint>

const int PARTICLE_COUNT = 1200;
const int PARTICLE_LIFETIME = 500;  // an age above this sends a particle back to the origin

struct Vector3 {
    float x, y, z;
};

struct Color3 {
    float r, g, b;
};

struct Particle {
    Vector3 position;  // world units
    Color3 color;      // each channel in [0, 1]
    Vector3 velocity;  // world units per step, each component in [-0.01, 0.01]
    int32_t age;       // steps since the particle last left the origin
};

extern Particle particles[PARTICLE_COUNT];

// The generator state: 1 when the program starts, never reseeded by it. Read it freely; set
// it only through seedRandom.
extern uint32_t randomState;

// Sets the generator state: for the tests and benchmarks that start the generator again or
// steer it. The program never calls it.
void seedRandom(uint32_t state);

// Advances the generator and returns its next value in 0 ... 32767.
int nextRandom();

// A value uniform over [min, max], both ends reachable, from one draw of nextRandom().
float randomRange(float min, float max);

// Fills the whole pool, drawing six random numbers per particle in index order.
void initParticles();

// Moves every particle one step along its velocity, recycling those past their lifetime.
void updateParticles();

// Takes the steps of the frames before frame `frame` (counted from 1) without drawing them:
// frame - 1 steps, none for frame 1 or before, after which the next step is that frame's.
// Every frame is cleared before it is drawn, so a still of frame N needs nothing drawn before
// it. Returns the steps taken.
long stepToFrame(long frame);
