#include "play/game_over.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "app/assets.h"
#include "app/input.h"
#include "app/score_sender.h"
#include "app/screens.h"
#include "app/settings.h"
#include "app/texts.h"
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

GameOver::GameOver(PlayState* state, const Replay* playedHere)
    : ProcessThenDraw(state),
      retryButton(190, 400, tr("リトライ")),
      titleButton(430, 400, tr("タイトル")),
      sendButton(TextButton::centredOnScreen(460, tr("ランキングに送る"))),
      played(playedHere),
      rankTitle(rankTitleFor(state->mode, state->score)) {
    freezeVeiledPlayField(*playState);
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
}

// A clear jingle still playing carries on into the next screen.
GameOver::~GameOver() { kit::stopSound(assets->sndGameover); }

void GameOver::process() {
    ++framesShown;
    answerPlayer();
    if (next == this) freezePicture();
}

void GameOver::answerPlayer() {
    if (naming) {
        const NameEntry::Outcome outcome = naming->process();
        if (outcome == NameEntry::Outcome::Typing) return;
        if (outcome == NameEntry::Outcome::Given) setPlayerName(naming->name());
        naming.reset();
        if (outcome == NameEntry::Outcome::Given) sendToBoard();
        return;
    }
    if (offersSending()) {
        sendButton.updateHover();
        if (sendButton.isClicked()) sendToBoard();
    }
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

bool GameOver::offersSending() const {
    return !sent && played != nullptr && framesShown > bannerFrames && !scoreSender.board.empty();
}

void GameOver::sendToBoard() {
    if (currentSettings().name.empty()) {
        naming.reset(new NameEntry);
        return;
    }
    sent = true;
    outboxPath = sendGame(*played);
}

// The bests once more as the screen goes, in case the file could not take
// them when the game ended. Called directly, not through quit(): the page
// pauses the game while the save goes to its storage, and only direct calls
// can be paused in.
void GameOver::keepBests() { hiscores.save(); }

bool GameOver::Look::operator==(const Look& other) const {
    return bannerShown == other.bannerShown &&
           std::equal(std::begin(hovered), std::end(hovered), std::begin(other.hovered)) &&
           sendingOffered == other.sendingOffered;
}

GameOver::Look GameOver::look() const {
    return {framesShown <= bannerFrames,
            {retryButton.hovered, titleButton.hovered, sendButton.hovered},
            offersSending()};
}

// The field stands still under the result, and so do its lines and entries
// between the pointer's moves: a frame then costs one copy of the screen
// image. The field is drawn into it again with them as they look now, since
// a lit entry must be put out over the field's own pixels.
void GameOver::freezePicture() {
    if (naming || sent) {
        // The screen image goes back to the field alone, for the lines drawn over it.
        if (picture.kept()) freezeVeiledPlayField(*playState);
        picture.forget();
        return;
    }
    picture.keep(look(), [this] { return freezeVeiledPlayField(*playState, [this] { drawOnField(); }); });
}

void GameOver::draw() const {
    if (naming) {
        naming->draw();
        return;
    }
    drawFrozenPlayField(*playState);
    if (!picture.kept()) drawOnField();
}

void GameOver::drawOnField() const {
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
    if (offersSending()) sendButton.draw();
    if (sent) drawSending();
}

// Where the send entry stood: how the game is getting on to the board.
void GameOver::drawSending() const {
    const kit::Color white = kit::color(255, 255, 255);
    const int font = assets->fontResult;
    const BoardAnswer& answer = scoreSender.last;
    const char* line = tr("送信中…");
    char rankLine[128];  // room for the two ranks in any language
    if (outboxPath.empty()) {
        line = tr("送れませんでした");
    } else if (answer.path == outboxPath && answer.accepted) {
        std::snprintf(rankLine, sizeof rankLine, tr("ランキング %d位（今日 %d位）"), answer.rank, answer.dayRank);
        line = rankLine;
    } else if (answer.path == outboxPath) {
        // The board's reason, in its own words, after ours.
        const char* refused = tr("送れませんでした: ");
        const int refusedWidth = kit::textWidth(refused, static_cast<int>(std::strlen(refused)), font);
        const int width = refusedWidth + kit::textWidthUtf8(answer.reason.c_str(), font);
        const int left = std::max(0, kScreenCentreX - width / 2);
        kit::drawText(left, 465, refused, white, font);
        kit::drawTextUtf8(left + refusedWidth, 465, answer.reason.c_str(), white, font);
        return;
    } else if (scoreSender.backoffMs > 0) {
        line = tr("つながりません。あとで送ります");
    }
    drawCentredText(465, line, white, font);
}

void GameOver::drawResult() const {
    const kit::Color white = kit::color(255, 255, 255);
    const int font = assets->fontResult;
    // Full-width and ASCII spaces line the three values up in one column.
    kit::drawFormattedText(180, 170, white, font, tr("　　スコア 　　%d"), playState->score);
    kit::drawFormattedText(180, 210, white, font, tr("　 　称号  　　%s"), rankTitle);
    kit::drawFormattedText(180, 300, white, font, tr("　ハイスコア 　%d"), hiscores.bestOf(playState->mode));
    if (isNewBest) kit::drawText(560, 300, "NEW", assets->colNewBest, font);
    if (!isSaved) {
        drawCentredText(345, tr("ハイスコアを保存できませんでした"), white, font);
    }
}

int GameOver::jingle() const { return playState->cleared ? assets->sndGameclear : assets->sndGameover; }
