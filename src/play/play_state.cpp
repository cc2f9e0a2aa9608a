#include "play/play_state.h"

void initPlayState(PlayState&, int) {}
