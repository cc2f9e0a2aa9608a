// Start-up, the frame loop at kFramesPerSecond, and shutdown.
#pragma once

#include "rules/field.h"

class Scene;

// Holds the loop to `fps`: due times count from the start of a one-second
// window, so frames lost to a stall are made up at once.
struct FramePacer {
    int fps;          // target frames per second: kFramesPerSecond
    int frameCount;   // frames begun in the current one-second window
    int windowStart;  // millisecond counter at the start of that window
};

extern FramePacer framePacer;

void startFramePacer();
// Waits, if the frame is early, until its due time.
void paceFrame();
// One frame: input and the desktop keys, white back buffer, the screen's
// update, the switch, the outbox's sending, present and pace. False when the screen returned null.
bool runFrame(Scene*& current);
// Releases every image, sound and font and shuts the kit down: the end of
// every run, a failed one's too.
void shutdownKit();
// The whole program; `makeTitle` builds the screen that follows loading.
// Returns the process exit code.
int runProgram(Scene* (*makeTitle)());
