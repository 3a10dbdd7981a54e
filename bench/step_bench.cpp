// The cost of one simulation step over the whole pool.
#include <benchmark/benchmark.h>

#include "particles/particles.h"

namespace {

void updateParticlesStep(benchmark::State &state)
{
    seedRandom(1);
    initParticles();
    for (auto _ : state) {
        updateParticles();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * PARTICLE_COUNT);
}

BENCHMARK(updateParticlesStep)->Name("step/updateParticles");

}  // namespace
