#pragma once
// Choices made on the command line that the game reads (the computer's level, cards on or off).
#include <cstdint>

struct AppOptions {
    int aiLevel = 0;  // 0 easy, 1 normal, 2 hard
    bool cards = false;
    bool autoplay = false;   // player one plays by itself (demonstrations, screenshots)
    std::uint32_t seed = 0;  // the seed Random was given at start
};
