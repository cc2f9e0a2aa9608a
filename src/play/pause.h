#pragma once

#include <memory>

#include "app/settings_screen.h"
#include "app/text_button.h"
#include "play/scene_play.h"

// Freezes the game under a dark veil; the game goes on from where it stood,
// the player opens the settings, or leaves the game for the title.
class Pause : public ProcessThenDraw<ScenePlay> {
public:
    explicit Pause(PlayState* playState);

private:
    // Every entry, in the language in use.
    struct Entries {
        TextButton resume;
        TextButton title;
        TextButton settings;
    };

    static Entries layOut();
    void process() override;
    void draw() const override;

    Entries entries;
    std::unique_ptr<SettingsScreen> settingsScreen;  // open over the pause, or null
};
