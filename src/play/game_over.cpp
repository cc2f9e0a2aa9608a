#include "play/game_over.h"

#include <cstdio>
#include <cstring>

#include "app/assets.h"
#include "app/input.h"
#include "app/screens.h"
#include "play/parent_play.h"
#include "play/play_field.h"
#include "play/rank_titles.h"
#include "rules/field.h"
#include "rules/play_state.h"

namespace {

// The frames a sound lasts, a frame begun counted whole.
int framesOf(kit::SoundLength length) {
    if (length.samplesPerSecond <= 0) return 0;
    const long long samples = static_cast<long long>(length.samples) * kFramesPerSecond;
    return static_cast<int>((samples + length.samplesPerSecond - 1) / length.samplesPerSecond);
}

}  // namespace

GameOver::GameOver(PlayState* state)
    : ProcessThenDraw(state), retryButton(190, 400, "リトライ"), titleButton(430, 400, "タイトル"), rankTitle{} {
    kit::stopSound(assets->sndGame);
    kit::stopSound(assets->sndMiss);
    kit::playSound(jingle(), kit::Playback::Once, true);
    bannerFrames = framesOf(kit::soundLength(jingle()));
    int& best = hiscores.bestOf(playState->mode);
    if (!playState->watched && best < playState->score) {
        best = playState->score;
        isNewBest = true;
    }
    // Written at once: a game closed, killed or cut off from its display on
    // this screen keeps the best it shows.
    isSaved = hiscores.save();
    computeRankTitle();
}

// A clear jingle still playing carries on into the next screen.
GameOver::~GameOver() { kit::stopSound(assets->sndGameover); }

void GameOver::process() {
    ++framesShown;
    retryButton.updateHover();
    titleButton.updateHover();
    const bool retry = retryButton.isClicked();
    const bool watch = !retry && inputIs(kit::kKeyR, InputPhase::JustPressed) && lastGameReplay() != nullptr;
    const bool toTitle = !retry && !watch && titleButton.isClicked();
    if (!retry && !watch && !toTitle) return;
    // Before the next screen, which for the title reads the file.
    keepBests();
    if (retry) {
        next = makeGameScreen(playState->mode, input.current.mouse);
    } else if (watch) {
        next = makeWatchScreen(*lastGameReplay());
    } else {
        next = makeTitleScreen();
    }
}

void GameOver::quit() { keepBests(); }

// The bests once more as the screen goes, in case the file could not take
// them when the game ended. Called directly, not through quit(): the page
// pauses the game while the save goes to its storage, and only direct calls
// can be paused in.
void GameOver::keepBests() { hiscores.save(); }

void GameOver::draw() const {
    drawVeiledPlayField(*playState);
    const kit::Color white = kit::color(255, 255, 255);
    if (framesShown <= bannerFrames) {
        if (playState->cleared) {
            kit::drawText(225, 240, "GAME CLEAR", white, assets->fontBanner);
        } else {
            kit::drawText(245, 240, "GAME OVER", white, assets->fontBanner);
        }
        return;
    }
    drawResult();
    retryButton.draw();
    titleButton.draw();
}

void GameOver::drawResult() const {
    const kit::Color white = kit::color(255, 255, 255);
    const int font = assets->fontResult;
    // Full-width and ASCII spaces line the three values up in one column.
    kit::drawFormattedText(180, 170, white, font, "　　スコア 　　%d", playState->score);
    kit::drawFormattedText(180, 210, white, font, "　 　称号  　　%s", rankTitle);
    kit::drawFormattedText(180, 300, white, font, "　ハイスコア 　%d", hiscores.bestOf(playState->mode));
    if (isNewBest) kit::drawText(560, 300, "NEW", assets->colNewBest, font);
    if (!isSaved) {
        const char* notSaved = "ハイスコアを保存できませんでした";
        int width = kit::textWidth(notSaved, static_cast<int>(std::strlen(notSaved)), font);
        kit::drawText(kScreenCentreX - width / 2, 345, notSaved, white, font);
    }
}

void GameOver::computeRankTitle() {
    std::snprintf(rankTitle, sizeof rankTitle, "%s", rankTitleFor(playState->mode, playState->score));
}

int GameOver::jingle() const { return playState->cleared ? assets->sndGameclear : assets->sndGameover; }
