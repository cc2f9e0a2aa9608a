/*
 * Keeps the one copy of the settings in effect and passes changes on to the window, the sound and
 * the texts. Key presses and a new name go through changeSettings, which applies what differs and
 * writes the file. Callers edit their own copy and hand it in, so the old values are still there
 * to compare with.
 */
#include "app/settings.h"

#include "app/assets.h"
#include "app/input.h"
#include "app/texts.h"
#include "platform/kit.h"

namespace {

Settings current;

float loudness(int volume) { return static_cast<float>(volume) / static_cast<float>(kLoudest); }

bool altHeld() { return input.current.keys[kit::kKeyLeftAlt] != 0 || input.current.keys[kit::kKeyRightAlt] != 0; }

}  // namespace

void applySavedSettings() {
    current = readSettings(kSettingsPath);
    kit::setFullscreen(current.fullscreen);
    kit::setSoundMuted(current.muted);
    useLanguage(current.language);
}

void applySoundVolumes() {
    if (assets != nullptr) setSoundVolumes(loudness(current.music), loudness(current.effects));
}

const Settings& currentSettings() { return current; }

void changeSettings(const Settings& wanted) {
    // Copied before the overwrite for the comparisons below. `current` is set ahead of them
    // because applySoundVolumes reads it.
    const Settings before = current;
    current = wanted;
    if (wanted.fullscreen != before.fullscreen) kit::setFullscreen(wanted.fullscreen);
    if (wanted.muted != before.muted) kit::setSoundMuted(wanted.muted);
    if (wanted.language != before.language) useLanguage(wanted.language);
    if (wanted.music != before.music || wanted.effects != before.effects) applySoundVolumes();
    writeSettings(kSettingsPath, current);
}

void setPlayerName(const std::string& name) {
    Settings wanted = current;
    wanted.name = name;
    changeSettings(wanted);
}

void handleDesktopKeys() {
    Settings wanted = current;
    if (inputIs(kit::kKeyF11, InputPhase::JustPressed) ||
        (altHeld() && inputIs(kit::kKeyReturn, InputPhase::JustPressed))) {
        wanted.fullscreen = !wanted.fullscreen;
    }
    if (inputIs(kit::kKeyM, InputPhase::JustPressed)) wanted.muted = !wanted.muted;
    // changeSettings writes the file on each call, so a frame without a toggle must stop here.
    if (wanted.fullscreen == current.fullscreen && wanted.muted == current.muted) return;
    changeSettings(wanted);
}
