// Windows sends a program no hang-up: closing its window is how it ends.
#include "platform/kit_sdl.h"

namespace kit::sdl {

void catchSignals() {}
void releaseHangUp() {}
bool hangUpRequested() { return false; }

}  // namespace kit::sdl
