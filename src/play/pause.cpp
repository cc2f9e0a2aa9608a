#include "play/pause.h"

#include "app/assets.h"
#include "app/input.h"
#include "menus/title.h"
#include "play/archer.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/playing.h"
#include "play/ready.h"

Pause::Pause(PlayState* state)
    : ProcessThenDraw(state), resumeButton(250, 350, "再開"), titleButton(430, 350, "タイトル") {
    kit::stopSound(assets->sndGame);
}

// The music picks up where the pause stopped it, or waits for the countdown to end.
Pause::~Pause() {
    if (!playState->readying) kit::playSound(assets->sndGame, kit::Playback::Loop, false);
}

void Pause::process() {
    resumeButton.updateHover();
    titleButton.updateHover();
    if (resumeButton.isClicked() || pauseAsked()) {
        resumeAfterPause(*playState, input.current.leftButton != 0);
        // A game paused in its countdown counts down anew, so that the player is ready again.
        next = playState->readying ? new Ready(playState) : makePlayScreen(playState);
    } else if (titleButton.isClicked()) {
        next = new Title;
    }
}

void resumeAfterPause(PlayState& state, bool leftDown) {
    if (!leftDown) letGoWithoutShot(state.archer);
}

void Pause::draw() const {
    drawVeiledPlayField(*playState);
    kit::drawText(310, 190, "PAUSE", kit::color(255, 255, 255), assets->fontBanner);
    resumeButton.draw();
    titleButton.draw();
}
