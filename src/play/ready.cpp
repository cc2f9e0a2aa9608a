#include "play/ready.h"

#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "play/play_input.h"
#include "platform/kit.h"
#include "play/pause.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/playing.h"

namespace {

constexpr unsigned kCountdownFrames = 2 * kFramesPerSecond;

}  // namespace

PlayStep countdownStep(unsigned& frames, const PlayInput& frame) {
    // Esc pauses the countdown too; the right button, as ever, only play.
    if (frame.escapePressed) return PlayStep::Pauses;
    if (frames >= kCountdownFrames) return PlayStep::Starts;
    ++frames;
    return PlayStep::Goes;
}

Ready::~Ready() {
    // Paused, the game is still in its countdown, and its music still to come.
    if (pausing) return;
    kit::playSound(assets->sndGame, kit::Playback::Loop, true);
    playState->readying = false;
}

void Ready::process() {
    // A pad unplugged pauses the countdown as Esc does.
    const PlayStep step = padLost() ? PlayStep::Pauses : countdownStep(frames, playInputOf(input));
    if (step == PlayStep::Pauses) {
        pausing = true;
        next = new Pause(playState);
    } else if (step == PlayStep::Starts) {
        next = makePlayScreen(playState);
    }
}

void Ready::draw() const {
    drawPlayField(*playState);
    kit::drawText(300, 240, "READY?", kit::color(255, 0, 0), assets->fontBanner);
}
