#pragma once

#include <memory>
#include <string>

#include "app/scene.h"
#include "app/settings_screen.h"
#include "app/text_button.h"
#include "rules/game_mode.h"
#include "saves/hiscores.h"

// The menu: the logo, the two modes and the exit, the settings, the board
// where one is set, and the best score of the mode last pointed at. The
// opening music loops while it exists.
class Title : public ProcessThenDraw<Scene> {
public:
    Title();
    ~Title() override;
    void quit() override;

private:
    struct ModeEntry {
        GameMode mode;
        TextButton button;
    };
    // Every entry, in the language in use.
    struct Entries {
        ModeEntry modes[2];  // ring mode above block mode
        TextButton exit;
        TextButton settings;
        TextButton board;  // shown while a board is set
    };

    static Entries layOut();

    void process() override;
    void draw() const override;
    // A replay file dropped on the window: watched, or what is wrong with it
    // shown on the bar for a while.
    void watchDropped(const char* path);

    Hiscores hiscores;  // read first: the save file comes before the menu
    Entries entries;
    std::unique_ptr<SettingsScreen> settingsScreen;  // open over the menu, or null
    GameMode pointedMode = GameMode::Ring;           // the mode last pointed at, whose board opens
    int shownBest = 0;                               // best score in the bottom bar
    std::string dropProblem;                         // why the replay dropped last cannot be watched
    int dropProblemFrames = 0;                       // frames it stays on the bar
};
