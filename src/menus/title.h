#pragma once

#include <memory>
#include <string>

#include "app/scene.h"
#include "app/settings_screen.h"
#include "app/kept_picture.h"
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

    // What the menu's picture depends on. While it stays the same the picture
    // is drawn once, into the screen image, and shown from there.
    struct Look {
        bool hovered[5];
        int best;
        bool barLineShown;
        bool boardShown;
        bool operator==(const Look& other) const;
    };

    static Entries layOut();

    void process() override;
    void draw() const override;
    Look look() const;
    void drawMenu() const;
    void freezeMenu();
    // A file dropped on the window: the player's data carried from another
    // device, taken in; or a replay, watched. What came of it, or what is
    // wrong with it, shows on the bar for a while.
    void takeDropped(const char* path);
    void exportData();
    void importData(const char* path, bool playerFile);
    // `line` (in the game's texts) on the bar for `frames`, followed by
    // `place`, a path as the system names it.
    void showOnBar(std::string line, int frames, std::string place = "");

    Hiscores hiscores;  // read first: the save file comes before the menu
    Entries entries;
    std::unique_ptr<SettingsScreen> settingsScreen;  // open over the menu, or null
    GameMode pointedMode = GameMode::Ring;           // the mode last pointed at, whose board opens
    int shownBest = 0;                               // best score in the bottom bar
    std::string barLine;                             // what the last drop or key came to, in the bar's place
    std::string barPlace;                            // the file it is about, UTF-8, after the line; empty for none
    int barLineFrames = 0;                           // frames it stays on the bar
    KeptPicture<Look> picture;                       // the menu in the screen image
};
