#pragma once

#include <array>
#include <memory>

#include "app/kept_picture.h"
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

    // What the picture shows over the still field: which entry is lit.
    // While it stays the same the whole picture is drawn once, into the
    // screen image, and shown from there.
    using Look = std::array<bool, 3>;

    static Entries layOut();
    void process() override;
    void draw() const override;
    Look look() const;
    void drawEntries() const;
    void freezePicture();

    Entries entries;
    std::unique_ptr<SettingsScreen> settingsScreen;  // open over the pause, or null
    KeptPicture<Look> picture;                       // the veiled field with the entries on it
};
