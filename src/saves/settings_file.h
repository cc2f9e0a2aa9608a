// The player's choices kept from one start to the next in data/settings.txt,
// beside the save file: one `name=value` a line. Beyond the two flags, a
// setting at its default is left out.
#pragma once

#include <string>

constexpr int kLoudest = 10;  // the steps of a volume, from 0 (unheard)

struct Settings {
    bool fullscreen = false;    // the window fills the desktop
    bool muted = false;         // every sound plays on unheard
    std::string scores = "";    // the address of the board games are sent to; empty: none
    std::string name = "";      // the player's name on the boards, UTF-8; empty: not given yet
    std::string language = "";  // the texts' language code; empty: the system's
    int music = kLoudest;       // the tunes' volume, 0 to kLoudest
    int effects = kLoudest;     // every other sound's
};

inline bool operator==(const Settings& a, const Settings& b) {
    return a.fullscreen == b.fullscreen && a.muted == b.muted && a.scores == b.scores && a.name == b.name &&
           a.language == b.language && a.music == b.music && a.effects == b.effects;
}
inline bool operator!=(const Settings& a, const Settings& b) { return !(a == b); }

constexpr const char* kSettingsPath = "data/settings.txt";

// What the file at `path` holds; whatever is missing or garbled there is the
// default: in a window, with sound at full volume, no board, no name, and
// the system's language. A volume beyond its steps is the nearest step.
Settings readSettings(const char* path);
// False when the file could not be written; the game goes on either way.
bool writeSettings(const char* path, const Settings& settings);
