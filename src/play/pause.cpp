#include "play/pause.h"

#include "app/assets.h"
#include "app/input.h"
#include "app/screens.h"
#include "app/texts.h"
#include "play/play_field.h"
#include "rules/play_state.h"

Pause::Pause(PlayState* state)
    : ProcessThenDraw(state), resumeButton(250, 350, tr("再開")), titleButton(430, 350, tr("タイトル")) {}

void Pause::process() {
    step = PlayStep::Stands;
    resumeButton.updateHover();
    titleButton.updateHover();
    if (resumeButton.isClicked() || pauseAsked()) {
        resumeGame(*playState, input.current.leftButton != 0);
        step = PlayStep::Resumes;
    } else if (titleButton.isClicked()) {
        next = makeTitleScreen();
    }
}

void Pause::draw() const {
    drawVeiledPlayField(*playState);
    kit::drawText(310, 190, "PAUSE", kit::color(255, 255, 255), assets->fontBanner);
    resumeButton.draw();
    titleButton.draw();
}
