// The player's choices: the window filling the screen, the sound muted, the
// volumes of the music and of the effects, the language of the texts. Keys
// switch the first two on every screen, beside the mouse that plays the
// game; the settings screen sets them all; the settings file keeps them.
#pragma once

#include <string>

#include "saves/settings_file.h"

// At start: the settings kept in the file, put into effect.
void applySavedSettings();
// The volumes put into effect on the sounds, once they are loaded.
void applySoundVolumes();
// The settings in effect, as the file keeps them.
const Settings& currentSettings();
// Puts into effect whatever differs from the settings in effect, and keeps it.
void changeSettings(const Settings& wanted);
// The name the boards show the player's games under, UTF-8, kept in the file.
void setPlayerName(const std::string& name);
// Every frame after the input is read: F11 or Alt+Enter switches between the
// window and fullscreen, M mutes and unmutes; a change takes effect at once
// and is kept in the file.
void handleDesktopKeys();
