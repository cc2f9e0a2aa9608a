// The player's choices for the desktop: the window filling the screen, and
// the sound muted. Keys switch them on every screen, beside the mouse that
// plays the game, and the settings file keeps them.
#pragma once

#include <string>

#include "saves/settings_file.h"

// At start: the settings kept in the file, put into effect.
void applySavedSettings();
// The settings in effect, as the file keeps them.
const Settings& currentSettings();
// The name the boards show the player's games under, UTF-8, kept in the file.
void setPlayerName(const std::string& name);
// Every frame after the input is read: F11 or Alt+Enter switches between the
// window and fullscreen, M mutes and unmutes; a change takes effect at once
// and is kept in the file.
void handleDesktopKeys();
