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

bool countDown(unsigned& frames) {
    if (frames >= kCountdownFrames) return true;
    ++frames;
    return false;
}

Ready::~Ready() {
    // Paused, the game is still in its countdown, and its music still to come.
    if (pausing) return;
    kit::playSound(assets->sndGame, kit::Playback::Loop, true);
    playState->readying = false;
}

void Ready::process() {
    // Esc pauses the countdown too; the right button, as ever, only play.
    if (playInputOf(input).escapePressed) {
        pausing = true;
        next = new Pause(playState);
    } else if (countDown(frames)) {
        next = makePlayScreen(playState);
    }
}

void Ready::draw() const {
    drawPlayField(*playState);
    kit::drawText(300, 240, "READY?", kit::color(255, 0, 0), assets->fontBanner);
}
