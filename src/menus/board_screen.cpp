/*
 * Shows one mode's all-time and daily rankings side by side and fetches the replay of a clicked
 * row. Each frame, process first polls the requests on their way, then handles the buttons and
 * rows, so draw shows what has just arrived. A request number of -1 means that none is awaited. An
 * answer with a status other than 200 starts a countdown back to the title, while a replay reaches
 * the watch screen only after passing its check.
 */
#include "menus/board_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/assets.h"
#include "app/input.h"
#include "app/score_sender.h"
#include "app/screens.h"
#include "app/settings.h"
#include "app/texts.h"
#include "replays/replay_check.h"
#include "rules/field.h"

namespace {

// Ten rows of 32 pixels from 160 end at 480, just above the status line at 488; more or taller
// rows would run into it.
constexpr int kRowsShown = 10;
constexpr int kColumnWidth = 350;
constexpr int kHeadingTop = 120;
constexpr int kFirstRowTop = 160;
constexpr int kRowHeight = 32;
constexpr int kStatusTop = 488;
constexpr int kLeaveFrames = 3 * kFramesPerSecond;

// A replay's id goes into the address as it is: anything but letters,
// digits, '-' and '_' is no id of a board's.
bool isReplayId(const std::string& id) {
    // The empty id is tested apart because all_of is true for an empty range.
    return !id.empty() && id.size() <= 128 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

constexpr int kNameLeft = 48;    // from the column's left
constexpr int kScoreMargin = 8;  // from the column's right
constexpr int kNameGap = 12;     // at least, between a name and its score

int rowTop(int row) { return kFirstRowTop + row * kRowHeight; }

int scoreWidth(int score) {
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", score);
    return kit::textWidth(digits, length, assets->fontBoard);
}

}  // namespace

BoardScreen::BoardScreen(GameMode shownMode)
    : mode(shownMode),
      modeButtons{TextButton(150, 60, tr("リングモード")), TextButton(450, 60, tr("ブロックモード"))},
      backButton(TextButton::centredOnScreen(530, tr("戻る"))),
      columns{{"all", tr("全期間"), 40, -1, false, {}, {}}, {"day", tr("今日"), 410, -1, false, {}, {}}} {
    // Needs mode and both columns' periods, so it runs once the initialisers are done.
    readBoards();
}

void BoardScreen::readBoards() {
    for (Column& column : columns) {
        // Dropping the old entries at once keeps rows of the former mode from being shown or
        // clicked under the new one.
        column.answered = false;
        column.entries.clear();
        column.shownNames.clear();
        const std::string url = scoreSender.board + "/v1/boards/" + modeName(mode) + "?period=" + column.period +
                                "&limit=" + std::to_string(kRowsShown);
        column.request = kit::startRequest({"GET", url, {}, ""});
    }
}

void BoardScreen::process() {
    // The title's music goes on from where the title left it.
    if (!musicOn) {
        kit::playSound(assets->sndOpening, kit::Playback::Loop, false);
        musicOn = true;
    }
    takeBoards();
    takeReplay();
    // The count stops at 0 rather than going back below it, so the title is made once here, and
    // the tests for a negative count go on refusing mode changes and new replays.
    if (framesToTitle > 0 && --framesToTitle == 0) next = makeTitleScreen();
    for (int which = 0; which < 2; ++which) {
        modeButtons[which].updateHover();
        const GameMode pointed = which == 0 ? GameMode::Ring : GameMode::Block;
        if (modeButtons[which].isClicked() && pointed != mode && framesToTitle < 0) {
            mode = pointed;
            readBoards();
        }
    }
    backButton.updateHover();
    if (backButton.isClicked() || pauseAsked()) next = makeTitleScreen();
    int column = 0;
    int row = 0;
    const BoardEntry* entry = pointedEntry(column, row);
    // Rows are half open but mouseInRect includes every bound, hence the -1: row 0 covers y 160 to
    // 191 and row 1 begins at 192.
    if (entry != nullptr && mouseInRect(InputPhase::JustReleased, columns[column].left, rowTop(row),
                                        columns[column].left + kColumnWidth - 1, rowTop(row) + kRowHeight - 1)) {
        watch(*entry);
    }
}

void BoardScreen::takeBoards() {
    for (Column& column : columns) {
        kit::HttpAnswer answer;
        // Either nothing is awaited or the answer is not here yet; the column is looked at again
        // next frame.
        if (column.request < 0 || !kit::takeAnswer(column.request, answer)) continue;
        column.request = -1;
        if (answer.status != 200) {
            // answered stays false, so a failed column does not claim that there are no records
            // yet.
            cannotReach();
            continue;
        }
        column.answered = true;
        column.entries = readBoardEntries(answer.body);
        if (column.entries.size() > kRowsShown) column.entries.resize(kRowsShown);
        // Measured once, not every frame: a name cut to the room its score leaves.
        column.shownNames.clear();
        for (const BoardEntry& entry : column.entries) {
            // With a score 60 pixels wide, the name gets 350 - 48 - 8 - 12 - 60 = 222 pixels.
            const int room = kColumnWidth - kNameLeft - kScoreMargin - kNameGap - scoreWidth(entry.score);
            // One name is pushed for each entry, in the same order: draw uses the entry's row as
            // the index into shownNames, so the two lists must change together.
            column.shownNames.push_back(fittedUtf8(entry.name, room, assets->fontBoard, CutAt::End));
        }
    }
}

void BoardScreen::watch(const BoardEntry& entry) {
    // One replay is fetched at a time, and none once the screen is on its way back to the title.
    if (replayRequest >= 0 || framesToTitle >= 0 || !isReplayId(entry.id)) return;
    // An earlier message would otherwise hide the loading line, since draw puts problem first.
    problem.clear();
    replayRequest = kit::startRequest({"GET", scoreSender.board + "/v1/replays/" + entry.id, {}, ""});
}

void BoardScreen::takeReplay() {
    kit::HttpAnswer answer;
    if (replayRequest < 0 || !kit::takeAnswer(replayRequest, answer)) return;
    replayRequest = -1;
    if (answer.status != 200) {
        cannotReach();
        return;
    }
    const ReplayCheck check =
        checkReplayBytes(reinterpret_cast<const std::uint8_t*>(answer.body.data()), answer.body.size());
    // A replay that fails its check only leaves a message: the screen stays open and another row
    // can be chosen.
    if (!check.ok()) {
        problem = tr("リプレイ: ") + check.problem();
        return;
    }
    // The music stops on this way out alone; going back to the title leaves it playing.
    kit::stopSound(assets->sndOpening);
    next = makeWatchScreen(check.replay);
}

void BoardScreen::cannotReach() {
    problem = tr("ランキングにつながりません");
    // A second failure, such as the other column's, does not start the count again.
    if (framesToTitle < 0) framesToTitle = kLeaveFrames;
}

// Finds the entry under the mouse for both the click and the highlight. With a null result, column
// and row name no entry and must not be used.
const BoardEntry* BoardScreen::pointedEntry(int& column, int& row) const {
    const kit::Point mouse = input.current.mouse;
    for (column = 0; column < 2; ++column) {
        const Column& shown = columns[column];
        // The test on y has to come before the division, which rounds towards zero: y 150 would
        // give -10 / 32 = 0 and point at the first row. The columns cover x 40 to 389 and 410 to
        // 759, so the gap between them points at nothing.
        if (mouse.x < shown.left || mouse.x >= shown.left + kColumnWidth || mouse.y < kFirstRowTop) continue;
        row = (mouse.y - kFirstRowTop) / kRowHeight;
        if (row < static_cast<int>(shown.entries.size())) return &shown.entries[static_cast<std::size_t>(row)];
    }
    return nullptr;
}

void BoardScreen::draw() const {
    const kit::Color black = kit::color(0, 0, 0);
    const kit::Color grey = kit::color(128, 128, 128);
    const kit::Color own = kit::color(0, 90, 200);
    drawCentredText(10, tr("ランキング"), black, assets->fontButton);
    for (const TextButton& button : modeButtons) button.draw();
    const TextButton& shownMode = modeButtons[mode == GameMode::Ring ? 0 : 1];
    kit::fillBox(shownMode.left, shownMode.bottom, shownMode.right + 1, shownMode.bottom + 3, black);

    int pointedColumn = -1;
    int pointedRow = -1;
    const bool pointing = pointedEntry(pointedColumn, pointedRow) != nullptr;
    const std::string& playerName = currentSettings().name;
    const int font = assets->fontBoard;
    for (int which = 0; which < 2; ++which) {
        const Column& column = columns[which];
        kit::drawText(column.left, kHeadingTop, column.heading, black, assets->fontBoard);
        kit::fillBox(column.left, kHeadingTop + 30, column.left + kColumnWidth, kHeadingTop + 32, black);
        // Only an answered column can say it is empty; one still loading has no entries either.
        if (column.answered && column.entries.empty())
            kit::drawText(column.left + 4, rowTop(0) + 4, tr("まだ記録がありません"), grey, font);
        for (std::size_t row = 0; row < column.entries.size(); ++row) {
            const BoardEntry& entry = column.entries[row];
            const int top = rowTop(static_cast<int>(row));
            if (pointing && pointedColumn == which && pointedRow == static_cast<int>(row)) {
                kit::fillBox(column.left, top, column.left + kColumnWidth, top + kRowHeight, kit::color(255, 228, 196));
            }
            // The full name is compared, not the one cut for display. A player without a name yet
            // matches no row.
            const kit::Color color = !playerName.empty() && entry.name == playerName ? own : black;
            kit::drawFormattedText(column.left + 4, top + 4, color, font, "%2d", entry.rank);
            kit::drawTextUtf8(column.left + kNameLeft, top + 4, column.shownNames[row].c_str(), color, font);
            // Starting from the score's own width lines up the last digits at the right margin.
            kit::drawFormattedText(column.left + kColumnWidth - kScoreMargin - scoreWidth(entry.score), top + 4, color,
                                   font, "%d", entry.score);
        }
    }
    // A message outranks the loading line, even while other requests are still on their way.
    if (!problem.empty()) {
        drawCentredText(kStatusTop, problem.c_str(), black, font);
    } else if (replayRequest >= 0 || columns[0].request >= 0 || columns[1].request >= 0) {
        drawCentredText(kStatusTop, tr("読み込み中…"), grey, font);
    }
    backButton.draw();
}

Scene* makeBoardScreen(GameMode mode) { return new BoardScreen(mode); }
