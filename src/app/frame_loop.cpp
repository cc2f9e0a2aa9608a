#include "app/frame_loop.h"

#include "app/scene.h"

FramePacer framePacer;

void startFramePacer() {}
void paceFrame() {}
bool runFrame(Scene*&) { return false; }
int runProgram(Scene* (*)()) { return 0; }
