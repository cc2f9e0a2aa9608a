#include "menus/title.h"

#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "app/screens.h"
#include "saves/replay_files.h"

namespace {

constexpr int kDropProblemFrames = 4 * kFramesPerSecond;
constexpr int kLongestDroppedPath = 4096;

}  // namespace

Title::Title()
    : modeEntries{{GameMode::Ring, TextButton::centredOnScreen(280, "リングモード")},
                  {GameMode::Block, TextButton::centredOnScreen(350, "ブロックモード")}},
      exitButton(TextButton::centredOnScreen(420, "終了")) {
    kit::playSound(assets->sndOpening, kit::Playback::Loop, true);
    // A file dropped while another screen was up was not meant for this one.
    char dropped[kLongestDroppedPath];
    kit::takeDroppedFile(dropped, sizeof dropped);
}

Title::~Title() { kit::stopSound(assets->sndOpening); }

void Title::process() {
    if (dropProblemFrames > 0) --dropProblemFrames;
    char dropped[kLongestDroppedPath];
    if (kit::takeDroppedFile(dropped, sizeof dropped)) watchDropped(dropped);
    for (ModeEntry& entry : modeEntries) {
        entry.button.updateHover();
        if (entry.button.hovered) shownBest = hiscores.bestOf(entry.mode);
        if (entry.button.isClicked()) next = makeGameScreen(entry.mode, input.current.mouse);
    }
    exitButton.updateHover();
    if (exitButton.isClicked()) next = nullptr;
    // The title keeps the file it read as the game goes on or ends.
    if (next != this) hiscores.save();
}

void Title::draw() const {
    const kit::Color black = kit::color(0, 0, 0);
    const kit::Color white = kit::color(255, 255, 255);
    kit::drawText(235, 100, "ネモリス", black, assets->fontLogo);
    for (const ModeEntry& entry : modeEntries) entry.button.draw();
    exitButton.draw();
    // One pixel past the screen on three sides, so no white edge shows.
    kit::fillBox(-1, 525, 801, 601, black);
    if (dropProblemFrames > 0) {
        kit::drawFormattedText(20, 553, white, assets->fontHud, "リプレイ: %s", dropProblem.c_str());
        return;
    }
    kit::drawFormattedText(20, 545, white, assets->fontResult, "ハイスコア:%d", shownBest);
    kit::drawText(380, 545, "(C) 2026 ネモリス工房", white, assets->fontResult);
}

void Title::watchDropped(const char* path) {
    const ReplayCheck check = checkReplayFile(path);
    if (check.ok()) {
        next = makeWatchScreen(check.replay);
        return;
    }
    dropProblem = check.problem();
    dropProblemFrames = kDropProblemFrames;
}

Scene* makeTitleScreen() { return new Title; }
