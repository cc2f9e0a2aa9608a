#pragma once

#include <string>
#include <vector>

#include "app/board_json.h"
#include "app/scene.h"
#include "app/text_button.h"
#include "rules/game_mode.h"

// A mode's board, read from the board the game sends to: the ten best of all
// time beside the ten best of today, the player's own name marked. Choosing
// an entry fetches its replay and watches it. While the board cannot be
// reached, one line says so and the screen goes back to the title.
class BoardScreen : public ProcessThenDraw<Scene> {
public:
    explicit BoardScreen(GameMode mode);

private:
    struct Column {
        const char* period;  // as the board names it
        const char* heading;
        int left;
        int request;  // on its way, -1 when none
        bool answered;
        std::vector<BoardEntry> entries;
        std::vector<std::string> shownNames;  // each entry's name, cut to the room beside its score
    };

    void process() override;
    void draw() const override;
    void readBoards();
    void takeBoards();
    void takeReplay();
    // The entry under the mouse, or null.
    const BoardEntry* pointedEntry(int& column, int& row) const;
    void watch(const BoardEntry& entry);
    void cannotReach();

    GameMode mode;
    TextButton modeButtons[2];  // ring, block
    TextButton backButton;
    Column columns[2];  // all time, today
    int replayRequest = -1;
    std::string problem;     // the line shown instead of the status, Shift-JIS; empty when none
    int framesToTitle = -1;  // counted down to the title once the board could not be reached
    bool musicOn = false;
};
