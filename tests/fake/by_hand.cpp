/*
 * Computes expected save bytes and arrow flight for the tests to compare with.
 */
#include "by_hand.h"

std::string savedBytes(int ringBest, int blockBest) {
    std::string bytes;
    for (int value : {ringBest, blockBest}) {
        auto bits = static_cast<unsigned>(value);
        // A best of 258 gives the bytes 2, 1, 0, 0.
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>(bits >> (8 * i) & 0xFF);
    }
    return bytes;
}

float fallOneFrame(float velY) {
    return static_cast<float>(static_cast<double>(velY) + static_cast<double>(9.8f) / 60.0);
}

void HandFlight::step() {
    // Gravity comes first, so an arrow at rest already falls in its first frame.
    velY = fallOneFrame(velY);
    headX += velX;
    headY += velY;
}
