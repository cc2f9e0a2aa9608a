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

Pause::Pause(PlayState* state) : ProcessThenDraw(state), entries(layOut()) { freezePicture(); }

void Pause::process() {
    step = PlayStep::Stands;
    if (settingsScreen) {
        if (settingsScreen->process() == SettingsScreen::Outcome::Open) return;
        if (settingsScreen->languageChanged()) entries = layOut();
        settingsScreen.reset();
        picture.forget();
        freezePicture();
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
    } else {
        freezePicture();
    }
}

Pause::Look Pause::look() const { return {entries.resume.hovered, entries.title.hovered, entries.settings.hovered}; }

void Pause::drawEntries() const {
    kit::drawText(310, 190, "PAUSE", kit::color(255, 255, 255), assets->fontBanner);
    entries.resume.draw();
    entries.title.draw();
    entries.settings.draw();
}

// The field stands still under the pause, and so do the entries between the
// pointer's moves: a frame then costs one copy of the screen image. The
// field is drawn into it again with the entries as they look now, since the
// lit one must be put out over the field's own pixels.
void Pause::freezePicture() {
    picture.keep(look(), [this] { return freezeVeiledPlayField(*playState, [this] { drawEntries(); }); });
}

void Pause::draw() const {
    if (settingsScreen) {
        settingsScreen->draw();
        return;
    }
    drawFrozenPlayField(*playState);
    if (!picture.kept()) drawEntries();
}
