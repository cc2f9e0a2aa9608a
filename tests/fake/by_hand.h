// The game's rules worked out again by hand, apart from its code, so that a
// test can check the game against them.
#pragma once

#include <string>

// Where the game keeps the best scores, from its working folder.
constexpr const char* kSaveFile = "data/save.dat";

// The save file's eight bytes: the ring best, then the block best, each a
// signed 32-bit number with its low byte first.
std::string savedBytes(int ringBest, int blockBest);

// A downward speed after one more frame of gravity: 9.8 / 60 pixels per frame
// formed in double, the sum kept in single precision.
float fallOneFrame(float velY);

// An arrow's tip in flight, moved a frame at a time as the game moves it.
struct HandFlight {
    float headX;
    float headY;
    float velX;
    float velY;

    void step();
};
