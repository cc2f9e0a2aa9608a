#pragma once

#include <string>
#include <vector>

#include "app/text_button.h"
#include "saves/settings_file.h"

// The settings every player looks for, on one screen: the language, the
// music's and the effects' volumes, fullscreen and mute. Each choice takes
// effect, is heard and is kept the moment it is made. It stands over the
// screen that opened it (the title, the pause), which runs it a frame at a
// time; "戻る", Esc or the right button close it.
class SettingsScreen {
public:
    enum class Outcome { Open, Closed };

    SettingsScreen();

    Outcome process();
    void draw() const;
    // Whether the texts changed language while it was open: the screen under
    // it lays its own entries out again.
    bool languageChanged() const { return changedLanguage; }

private:
    // A volume's steps, between its "-" and "+".
    struct VolumeRow {
        const char* label;
        int Settings::*volume;
        int top;
        TextButton lower;
        int stepsLeft;  // the first step's left edge, after "-"
        TextButton higher;
    };
    // Every entry, in the language in use.
    struct Entries {
        std::vector<TextButton> languages;  // in the order of languages()
        VolumeRow volumes[2];               // the music's, the effects'
        TextButton fullscreenOn, fullscreenOff;
        TextButton muteOn, muteOff;
        TextButton back;
    };

    static Entries layOut();
    static VolumeRow volumeRow(const char* label, int Settings::*volume, int top);
    static void processVolume(VolumeRow& row, Settings& wanted);
    static void drawVolume(const VolumeRow& row);

    Entries entries;
    std::vector<std::string> languageCodes;  // in the order of their entries
    bool changedLanguage = false;
};
