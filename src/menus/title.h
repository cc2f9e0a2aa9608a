#pragma once

#include "app/scene.h"
#include "app/text_button.h"
#include "menus/hiscores.h"
#include "play/game_mode.h"

// The menu: the logo, the two modes and the exit, and the best score of the
// mode last pointed at. The opening music loops while it exists.
class Title : public ProcessThenDraw<Scene> {
public:
    Title();
    ~Title() override;

private:
    struct ModeEntry {
        GameMode mode;
        TextButton button;
    };

    void process() override;
    void draw() const override;

    Hiscores hiscores;         // read first: the save file comes before the menu
    ModeEntry modeEntries[2];  // ring mode above block mode
    TextButton exitButton;
    int shownBest = 0;  // best score in the bottom bar
};
