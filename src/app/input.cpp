#include "app/input.h"

InputState input;

void captureInput() {}
bool inputIs(int, InputPhase) { return false; }
bool mouseInRect(InputPhase, int, int, int, int) { return false; }
