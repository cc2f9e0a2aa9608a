/*
 * Runs the pause screen: the constructor freezes the field's picture, then each frame goes either
 * to the open settings or to the three entries. A resume is reported through step, which
 * ParentPlay follows; leaving for the title goes through next.
 */
#include "play/pause.h"

#include "app/assets.h"
#include "app/input.h"
#include "app/screens.h"
#include "app/texts.h"
#include "play/play_field.h"
#include "rules/play_state.h"

Pause::Entries Pause::layOut() {
    return Entries{TextButton(250, 350, tr("再開")), TextButton(430, 350, tr("タイトル")),
                   TextButton::centredOnScreen(420, tr("設定"))};
}

Pause::Pause(PlayState* state) : ProcessThenDraw(state), entries(layOut()) { freezeVeiledPlayField(*state); }

void Pause::process() {
    // The answer for a frame in which nobody resumes; ParentPlay leaves such frames out of the
    // recording.
    step = PlayStep::Stands;
    if (settingsScreen) {
        if (settingsScreen->process() == SettingsScreen::Outcome::Open) return;
        // The labels keep the language they were laid out in, so a change needs new buttons. The
        // closing frame ends here, before the entries look at its click.
        if (settingsScreen->languageChanged()) entries = layOut();
        settingsScreen.reset();
        return;
    }
    entries.resume.updateHover();
    entries.title.updateHover();
    entries.settings.updateHover();
    if (entries.settings.isClicked()) {
        settingsScreen = std::make_unique<SettingsScreen>();
    } else if (entries.resume.isClicked() || pauseAsked()) {
        resumeGame(*playState, input.current.leftButton != 0);
        step = PlayStep::Resumes;
    } else if (entries.title.isClicked()) {
        next = makeTitleScreen();
    }
}

void Pause::draw() const {
    if (settingsScreen) {
        settingsScreen->draw();
        return;
    }
    drawFrozenPlayField(*playState);
    kit::drawText(310, 190, "PAUSE", kit::color(255, 255, 255), assets->fontBanner);
    entries.resume.draw();
    entries.title.draw();
    entries.settings.draw();
}
