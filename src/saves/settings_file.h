// The player's choices kept from one start to the next in data/settings.txt,
// beside the save file: one `name=value` a line.
#pragma once

struct Settings {
    bool fullscreen;  // the window fills the desktop
    bool muted;       // every sound plays on unheard
};

constexpr const char* kSettingsPath = "data/settings.txt";

// What the file at `path` holds; whatever is missing or garbled there is the
// default: in a window, with sound.
Settings readSettings(const char* path);
// False when the file could not be written; the game goes on either way.
bool writeSettings(const char* path, const Settings& settings);
