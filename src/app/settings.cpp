#include "app/settings.h"

#include "app/input.h"
#include "platform/kit.h"

namespace {

Settings current = {false, false};

void apply(const Settings& settings) {
    kit::setFullscreen(settings.fullscreen);
    kit::setSoundMuted(settings.muted);
}

bool altHeld() { return input.current.keys[kit::kKeyLeftAlt] != 0 || input.current.keys[kit::kKeyRightAlt] != 0; }

}  // namespace

void applySavedSettings() {
    current = readSettings(kSettingsPath);
    apply(current);
}

const Settings& currentSettings() { return current; }

void setPlayerName(const std::string& name) {
    current.name = name;
    writeSettings(kSettingsPath, current);
}

void handleDesktopKeys() {
    Settings wanted = current;
    if (inputIs(kit::kKeyF11, InputPhase::JustPressed) ||
        (altHeld() && inputIs(kit::kKeyReturn, InputPhase::JustPressed))) {
        wanted.fullscreen = !wanted.fullscreen;
    }
    if (inputIs(kit::kKeyM, InputPhase::JustPressed)) wanted.muted = !wanted.muted;
    if (wanted.fullscreen == current.fullscreen && wanted.muted == current.muted) return;
    current = wanted;
    apply(current);
    writeSettings(kSettingsPath, current);
}
