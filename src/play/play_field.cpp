#include "play/play_field.h"

#include "play/play_state.h"

void drawPlayField(const PlayState&) {}
