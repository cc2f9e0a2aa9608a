#include "menus/title.h"

#include "app/assets.h"
#include "play/parent_play.h"

namespace {

constexpr int kExitEntry = 2;

}  // namespace

Title::Title()
    : menuButtons{TextButton(280, "リングモード", 0, true), TextButton(350, "ブロックモード", 0, true),
                  TextButton(420, "終了", 0, true)} {
    kit::playSound(assets->sndOpening, kit::Playback::Loop, true);
}

Title::~Title() { kit::stopSound(assets->sndOpening); }

Scene* Title::update() {
    process();
    draw();
    return next;
}

void Title::process() {
    for (int i = 0; i < 3; ++i) {
        TextButton& entry = menuButtons[i];
        entry.updateHover();
        if (entry.hovered && i != kExitEntry) shownBest = hiscores.best[i];
        if (entry.isClicked()) next = i == kExitEntry ? nullptr : new ParentPlay(i);
    }
}

void Title::draw() const {
    const kit::Color black = kit::color(0, 0, 0);
    const kit::Color white = kit::color(255, 255, 255);
    kit::drawText(235, 100, "ネモリス", black, assets->fontLogo);
    for (const TextButton& entry : menuButtons) entry.draw();
    // One pixel past the screen on three sides, so no white edge shows.
    kit::fillBox(-1, 525, 801, 601, black);
    kit::drawFormattedText(20, 545, white, assets->fontResult, "ハイスコア:%d", shownBest);
    kit::drawText(380, 545, "(C) 2026 ネモリス工房", white, assets->fontResult);
}
