// The player's choices for the desktop: the window filling the screen, and
// the sound muted. Keys switch them on every screen, beside the mouse that
// plays the game, and a small file of their own beside the save file keeps
// them from one start to the next.
#pragma once

struct Settings {
    bool fullscreen;  // the window fills the desktop
    bool muted;       // every sound plays on unheard
};

// What the file at `path` holds; whatever is missing or garbled there is the
// default: in a window, with sound.
Settings readSettings(const char* path);
// False when the file could not be written; the game goes on either way.
bool writeSettings(const char* path, const Settings& settings);

// At start: the settings kept in the file, put into effect.
void applySavedSettings();
// Every frame after the input is read: F11 or Alt+Enter switches between the
// window and fullscreen, M mutes and unmutes; a change takes effect at once
// and is kept in the file.
void handleDesktopKeys();
