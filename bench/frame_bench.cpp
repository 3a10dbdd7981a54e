// What a frame costs on Mesa: the program's real frame path beside a lean path that draws
// the identical picture with one glDrawArrays from client arrays, the share of the frame
// that is the program's own CPU work, and what the frame allocates and keeps resident.
// Runs in the folder that holds particle.bmp, on the display DISPLAY names.
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "SDL.h"
#include "SDL_opengl.h"

#include "allocation_counter.h"
#include "app/demo.h"
#include "app/view.h"
#include "particles/particles.h"
#include "render/draw_particles.h"
#include "render/particle_texture.h"

namespace {

// The draw pass's own point state, and the pool as two client arrays in one call.
void drawParticlesLean(const Particle *pool, int count)
{
    sendPointState();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Particle), &pool[0].position);
    glColorPointer(3, GL_FLOAT, sizeof(Particle), &pool[0].color);  // alpha stays 1
    glDrawArrays(GL_POINTS, 0, count);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_POINT_SPRITE_ARB);
}

void runLeanFrame()
{
    applyCamera();
    glBindTexture(GL_TEXTURE_2D, particleTexture);
    updateParticles();
    drawParticlesLean(particles, PARTICLE_COUNT);
    SDL_GL_SwapBuffers();
}

// Every benchmark starts from the same moment of the burst: spread out, two fifths in.
void restartBurst()
{
    seedRandom(1);
    initParticles();
    for (int i = 0; i < 200; ++i) {
        updateParticles();
    }
}

std::vector<uint8_t> readFrame()
{
    std::vector<uint8_t> pixels(800 * 600 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Draws one frame both ways, from the same pool, and compares the pixels.
bool leanPathDrawsTheSamePicture()
{
    restartBurst();
    applyCamera();
    glBindTexture(GL_TEXTURE_2D, particleTexture);
    drawParticles(particles, PARTICLE_COUNT);
    const std::vector<uint8_t> program = readFrame();
    applyCamera();
    drawParticlesLean(particles, PARTICLE_COUNT);
    const std::vector<uint8_t> lean = readFrame();
    SDL_GL_SwapBuffers();
    return program == lean;
}

long residentKilobytes()
{
    long pages = 0, resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void programFrame(benchmark::State &state)
{
    restartBurst();
    for (auto _ : state) {
        runFrame();
    }
}

void leanFrame(benchmark::State &state)
{
    restartBurst();
    for (auto _ : state) {
        runLeanFrame();
    }
}

// The step and the two immediate-mode calls a particle, timed without the swap that renders them.
void ownCpuWork(benchmark::State &state)
{
    restartBurst();
    for (auto _ : state) {
        updateParticles();
        drawParticles(particles, PARTICLE_COUNT);
        state.PauseTiming();
        SDL_GL_SwapBuffers();
        applyCamera();
        state.ResumeTiming();
    }
}

// Allocations in each part of a frame: the program's own step, the draw pass (whose OpenGL
// calls run inside the driver), and the swap.
void allocations(benchmark::State &state)
{
    restartBurst();
    long step = 0, draw = 0, swap = 0;
    for (auto _ : state) {
        applyCamera();
        glBindTexture(GL_TEXTURE_2D, particleTexture);
        const long start = allocationsSoFar();
        updateParticles();
        const long stepped = allocationsSoFar();
        drawParticles(particles, PARTICLE_COUNT);
        const long drawn = allocationsSoFar();
        SDL_GL_SwapBuffers();
        step += stepped - start;
        draw += drawn - stepped;
        swap += allocationsSoFar() - drawn;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["step_allocations_per_frame"] = static_cast<double>(step) / frames;
    state.counters["draw_pass_allocations_per_frame"] = static_cast<double>(draw) / frames;
    state.counters["swap_allocations_per_frame"] = static_cast<double>(swap) / frames;
}

void residentMemory(benchmark::State &state, bool draw)
{
    restartBurst();
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        long start = 0;
        for (int i = 0; i < frames; ++i) {
            if (i == frames / 10) {
                start = residentKilobytes();  // after the first frames have warmed every cache
            }
            if (draw) {
                runFrame();
            } else {
                applyCamera();
                glBindTexture(GL_TEXTURE_2D, particleTexture);
                updateParticles();
                SDL_GL_SwapBuffers();
            }
        }
        state.counters["rss_start_kb"] = static_cast<double>(start);
        state.counters["rss_end_kb"] = static_cast<double>(residentKilobytes());
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    char error[512] = "";
    if (!startUp(error, sizeof error)) {
        SDL_Quit();
        std::fprintf(stderr, "%s\n", error);
        return 1;
    }
    benchmark::AddCustomContext("renderer", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    benchmark::AddCustomContext("cpus", std::to_string(std::thread::hardware_concurrency()));
    benchmark::AddCustomContext("particles", std::to_string(PARTICLE_COUNT));  // for the table's figures
    benchmark::AddCustomContext("lean_path_same_pixels", leanPathDrawsTheSamePicture() ? "yes" : "no");

    benchmark::RegisterBenchmark("frame/program", programFrame)
        ->UseRealTime()
        ->MinTime(3.0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("frame/lean", leanFrame)
        ->UseRealTime()
        ->MinTime(3.0)
        ->Unit(benchmark::kMillisecond);
    // Its timed part is a millisecond of a frame, so a minimum time would run it thousands of
    // times; a fixed count bounds it.
    benchmark::RegisterBenchmark("frame/own_cpu_work", ownCpuWork)
        ->UseRealTime()
        ->Iterations(200)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("memory/allocations", allocations)
        ->Iterations(200)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("memory/resident_drawing_skipped", residentMemory, false)
        ->Arg(2000)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("memory/resident_drawn", residentMemory, true)
        ->Arg(500)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
