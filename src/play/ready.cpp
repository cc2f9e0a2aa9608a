#include "play/ready.h"

#include "app/assets.h"
#include "platform/kit.h"
#include "play/play_field.h"
#include "rules/play_state.h"

void Ready::process() { step = stepGame(*playState, frame); }

// Its last frame, in which play begins, still shows the countdown.
void Ready::draw() const {
    drawCountdownField(*playState);
    kit::drawText(300, 240, "READY?", kit::color(255, 0, 0), assets->fontBanner);
}
