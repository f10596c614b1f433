// The shared random engine: one std::mt19937 for the whole game, seeded
// from the system at start-up; tests seed it for repeatable runs.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The shared engine (main thread only).
std::mt19937& random();
// Reseeds the shared engine.
void seedRandom(uint32_t seed);
// A uniform integer in [low, high] (inclusive).
int randomInt(int low, int high);
// A uniform float in [0, 1).
float random01();

}  // namespace engine
