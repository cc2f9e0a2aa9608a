// The player's choices kept from one start to the next in data/settings.txt,
// beside the save file: one `name=value` a line.
#pragma once

#include <string>

struct Settings {
    bool fullscreen;          // the window fills the desktop
    bool muted;               // every sound plays on unheard
    std::string scores = "";  // the address of the board games are sent to; empty: none
    std::string name = "";    // the player's name on the boards, UTF-8; empty: not given yet
};

constexpr const char* kSettingsPath = "data/settings.txt";

// What the file at `path` holds; whatever is missing or garbled there is the
// default: in a window, with sound, no board and no name.
Settings readSettings(const char* path);
// False when the file could not be written; the game goes on either way.
bool writeSettings(const char* path, const Settings& settings);
