#include "play/ready.h"

#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "platform/kit.h"
#include "play/pause.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/playing.h"

namespace {

constexpr int kCountdownSeconds = 2;

}  // namespace

Ready::~Ready() {
    // Paused, the game is still in its countdown, and its music still to come.
    if (pausing) return;
    kit::playSound(assets->sndGame, kit::Playback::Loop, true);
    playState->readying = false;
}

void Ready::process() {
    // Esc and a pad unplugged pause the countdown too; the right button, as
    // ever, only play.
    if (inputIs(kit::kKeyEscape, InputPhase::JustPressed) || padLost()) {
        pausing = true;
        next = new Pause(playState);
    } else if (frames < static_cast<unsigned>(kCountdownSeconds * framePacer.fps)) {
        ++frames;
    } else {
        next = makePlayScreen(playState);
    }
}

void Ready::draw() const {
    drawPlayField(*playState);
    kit::drawText(300, 240, "READY?", kit::color(255, 0, 0), assets->fontBanner);
}
