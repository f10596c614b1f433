// The shared random engine.
#include "engine/base/Random.h"

namespace engine {

// Wraps one shared generator. It is built and seeded on the first call, and the other functions
// draw from it, so reseeding affects them all.
std::mt19937& random() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void seedRandom(uint32_t seed) {
    random().seed(seed);
}

int randomInt(int low, int high) {
    if (high < low) {
        // An empty range yields low and draws nothing, since the distribution requires low <=
        // high.
        return low;
    }
    return std::uniform_int_distribution<int>(low, high)(random());
}

float random01() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random());
}

}  // namespace engine
