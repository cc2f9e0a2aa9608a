#include "menus/title.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "app/score_sender.h"
#include "app/screens.h"
#include "app/texts.h"
#include "rules/field.h"
#include "saves/carry_file.h"
#include "saves/replay_files.h"

namespace {

constexpr int kDropProblemFrames = 4 * kFramesPerSecond;
constexpr int kBarWidth = 760;  // of the text, within its margins
// Long enough to read where the file is.
constexpr int kCarryLineFrames = 8 * kFramesPerSecond;
constexpr int kLongestDroppedPath = 4096;
constexpr int kCornerMargin = 20;

constexpr int kCornerGap = 30;

// The entries beside the game's own stand in a row in the top left corner,
// out of the way of the modes and the exit, and of the page's controls,
// which may lie over the top right one.
TextButton cornerEntry(const char* label, const TextButton* before) {
    return TextButton(before != nullptr ? before->right + kCornerGap : kCornerMargin, kCornerMargin, label);
}

// Why a file of the player's data was not taken in, by CarryProblem.
const char* const kCarryProblemTexts[] = {
    "",
    trLater("ファイルが見つかりません"),
    trLater("ファイルが空です"),
    trLater("ファイルが途中で切れています"),
    trLater("ネモリスのデータではありません"),
    trLater("新しい版のネモリスのデータです"),
    trLater("ファイルが壊れています"),
    trLater("ファイルが大きすぎます"),
    trLater("リプレイがハイスコアと合いません"),
    trLater("ハイスコアを保存できませんでした"),
};
static_assert(sizeof kCarryProblemTexts / sizeof *kCarryProblemTexts ==
                  static_cast<std::size_t>(CarryProblem::NotSaved) + 1,
              "a text for every problem");

}  // namespace

Title::Entries Title::layOut() {
    const TextButton settings = cornerEntry(tr("設定"), nullptr);
    return Entries{{{GameMode::Ring, TextButton::centredOnScreen(280, tr("リングモード"))},
                    {GameMode::Block, TextButton::centredOnScreen(350, tr("ブロックモード"))}},
                   TextButton::centredOnScreen(420, tr("終了")),
                   settings,
                   cornerEntry(tr("ランキング"), &settings)};
}

Title::Title() : entries(layOut()) {
    kit::playSound(assets->sndOpening, kit::Playback::Loop, true);
    // A file dropped while another screen was up was not meant for this one;
    // one chosen to take in was, and is taken at the first frame.
    char dropped[kLongestDroppedPath];
    kit::takeDroppedFile(dropped, sizeof dropped);
    kit::offerDataControls(true);
}

Title::~Title() {
    kit::offerDataControls(false);
    kit::stopSound(assets->sndOpening);
}

void Title::process() {
    if (settingsScreen) {
        if (settingsScreen->process() == SettingsScreen::Outcome::Open) return;
        if (settingsScreen->languageChanged()) entries = layOut();
        settingsScreen.reset();
        picture.forget();
        return;
    }
    if (barLineFrames > 0) --barLineFrames;
    for (ModeEntry& entry : entries.modes) {
        entry.button.updateHover();
        if (entry.button.hovered) {
            shownBest = hiscores.bestOf(entry.mode);
            pointedMode = entry.mode;
        }
    }
    entries.exit.updateHover();
    entries.settings.updateHover();
    // A page learns a moment after it starts whether a board serves it.
    const bool boardShown = !scoreSender.board.empty();
    if (boardShown) entries.board.updateHover();
    // The first frame is shown before the files of play are read and checked
    // (loadRestOfAssets): its entries can be pointed at, not chosen.
    if (!assetsComplete()) return;
    char dropped[kLongestDroppedPath];
    if (kit::takeDroppedFile(dropped, sizeof dropped)) takeDropped(dropped);
    if (kit::takeChosenFile(dropped, sizeof dropped)) importData(dropped, false);
    if (inputIs(kit::kKeyE, InputPhase::JustPressed)) exportData();
    if (inputIs(kit::kKeyI, InputPhase::JustPressed)) importData(kCarryFilePath, true);
    for (const ModeEntry& entry : entries.modes) {
        if (entry.button.isClicked()) next = makeGameScreen(entry.mode, input.current.mouse);
    }
    if (entries.exit.isClicked()) next = nullptr;
    if (entries.settings.isClicked()) settingsScreen = std::make_unique<SettingsScreen>();
    if (boardShown && entries.board.isClicked()) next = makeBoardScreen(pointedMode);
    // The title keeps the file it read as a game begins, or the program ends.
    if (next != this && next != nullptr) hiscores.save();
    if (next == this && !settingsScreen) freezeMenu();
}

bool Title::Look::operator==(const Look& other) const {
    return std::equal(std::begin(hovered), std::end(hovered), std::begin(other.hovered)) && best == other.best &&
           barLineShown == other.barLineShown && boardShown == other.boardShown;
}

Title::Look Title::look() const {
    return {{entries.modes[0].button.hovered, entries.modes[1].button.hovered, entries.exit.hovered,
             entries.settings.hovered, entries.board.hovered},
            shownBest,
            barLineFrames > 0,
            !scoreSender.board.empty()};
}

// The menu stands still between the pointer's moves, so its picture is kept
// in the screen image that the frozen play screens use too (they draw theirs
// anew as they begin): a frame then costs one copy of it.
void Title::freezeMenu() {
    picture.keep(look(), [this] {
        if (assets->imgFrozenField < 0) return false;
        kit::drawIntoImage(assets->imgFrozenField);
        kit::fillBox(0, 0, kScreenWidth, kScreenHeight, kit::color(255, 255, 255));
        drawMenu();
        kit::drawOnScreen();
        return true;
    });
}

void Title::quit() { hiscores.save(); }

void Title::draw() const {
    if (settingsScreen) {
        settingsScreen->draw();
        return;
    }
    if (picture.kept()) {
        kit::drawImage(0, 0, assets->imgFrozenField, false);
        return;
    }
    drawMenu();
}

void Title::drawMenu() const {
    const kit::Color black = kit::color(0, 0, 0);
    const kit::Color white = kit::color(255, 255, 255);
    kit::drawText(235, 100, "ネモリス", black, assets->fontLogo);
    for (const ModeEntry& entry : entries.modes) entry.button.draw();
    entries.exit.draw();
    entries.settings.draw();
    if (!scoreSender.board.empty()) entries.board.draw();
    // One pixel past the screen on three sides, so no white edge shows.
    kit::fillBox(-1, 525, 801, 601, black);
    if (barLineFrames > 0 && barPlace.empty()) {
        kit::drawText(20, 553, barLine.c_str(), white, assets->fontHud);
        return;
    }
    if (barLineFrames > 0) {
        kit::drawText(20, 535, barLine.c_str(), white, assets->fontHud);
        kit::drawTextUtf8(20, 565, barPlace.c_str(), white, assets->fontHud);
        return;
    }
    kit::drawFormattedText(20, 545, white, assets->fontResult, tr("ハイスコア:%d"), shownBest);
    kit::drawText(380, 545, tr("(C) 2026 ネモリス工房"), white, assets->fontResult);
}

void Title::takeDropped(const char* path) {
    std::uint8_t start[8];
    const int read = kit::readFileAt(path, start, sizeof start);
    if (read > 0 && looksLikeCarryFile(start, static_cast<std::size_t>(read))) {
        importData(path, false);
        return;
    }
    const ReplayCheck check = checkReplayFile(path);
    if (check.ok()) {
        next = makeWatchScreen(check.replay);
        return;
    }
    char line[512];
    std::snprintf(line, sizeof line, tr("リプレイ: %s"), check.problem().c_str());
    showOnBar(line, kDropProblemFrames);
}

void Title::exportData() {
    if (!exportPlayerData(hiscores)) {
        showOnBar(tr("データを書き出せませんでした"), kCarryLineFrames);
        return;
    }
    std::string place = kit::playerFilePlace(kCarryFilePath);
    const char* line = place.empty() ? tr("データを書き出しました") : tr("データを書き出しました:");
    showOnBar(line, kCarryLineFrames, std::move(place));
}

void Title::importData(const char* path, bool playerFile) {
    const CarryImport outcome = importCarryFile(path, playerFile, hiscores);
    shownBest = hiscores.bestOf(pointedMode);
    if (outcome.problem == CarryProblem::Missing && playerFile) {
        showOnBar(tr("読み込むファイルがありません:"), kCarryLineFrames, kit::playerFilePlace(path));
        return;
    }
    if (outcome.problem != CarryProblem::None) {
        char line[512];
        std::snprintf(line, sizeof line, tr("データを読み込めません: %s"),
                      tr(kCarryProblemTexts[static_cast<int>(outcome.problem)]));
        showOnBar(line, kCarryLineFrames);
        kit::showUnderPicture(line);
        return;
    }
    kit::showUnderPicture("");
    showOnBar(outcome.raised > 0 ? tr("データを読み込みました")
                                 : tr("データを読み込みました（より高いハイスコアはありません）"),
              kCarryLineFrames);
}

void Title::showOnBar(std::string line, int frames, std::string place) {
    barLine = std::move(line);
    barPlace = fittedUtf8(place, kBarWidth, assets->fontHud, CutAt::Start);
    barLineFrames = frames;
    picture.forget();
}

Scene* makeTitleScreen() { return new Title; }
