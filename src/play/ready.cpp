#include "play/ready.h"

#include "app/assets.h"
#include "app/frame_loop.h"
#include "platform/kit.h"
#include "play/pause.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/playing.h"

namespace {

constexpr unsigned kCountdownFrames = 2 * kFramesPerSecond;

}  // namespace

PlayStep countdownStep(unsigned& frames, const PlayInput& frame) {
    // Esc and a pad unplugged pause the countdown too; the right button, as
    // ever, only play.
    if (frame.escapePressed || frame.padLost) return PlayStep::Pauses;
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
    const PlayStep step = countdownStep(frames, frame);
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
