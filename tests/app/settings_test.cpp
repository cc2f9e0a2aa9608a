/*
 * Checks how settings are read from and written to a text file of name=value lines, and how keys
 * on the title screen change them. The first tests call readSettings and writeSettings directly,
 * on damaged files and on folders that cannot take a file too. The DesktopKeysTest ones go the
 * whole way: the saved settings are applied, a key is set in the fake kit, the title screen runs a
 * frame, and the fake's state and the file's bytes are compared. The path is relative, so each
 * test works in its own TempWorkDir.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/assets.h"
#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "menus/title.h"

namespace {

const char* const kFile = "data/settings.txt";

TEST(SettingsFile, WhatTheFileHoldsOrTheDefaults) {
    struct Case {
        const char* what;
        const char* bytes;  // null: no file at all
        bool fullscreen;
        bool muted;
    };
    // Names must match exactly: "Fullscreen", " mute" and "mute " are other names and are passed
    // over, as unknown ones are. Only 0 and 1 count as values, a later line beats an earlier one,
    // and a carriage return before the line's end is dropped.
    const Case cases[] = {
        {"missing", nullptr, false, false},
        {"empty", "", false, false},
        {"garbage", "\x89PNG\r\n\x1a\n\xff\xfe=1", false, false},
        {"fullscreen", "fullscreen=1\n", true, false},
        {"mute", "mute=1\n", false, true},
        {"both, with Windows line ends, no end of line", "mute=1\r\nfullscreen=1", true, true},
        {"both off", "fullscreen=0\nmute=0\n", false, false},
        {"the latest of two lines", "mute=1\nmute=0\n", false, false},
        {"values other than 0 and 1", "fullscreen=yes\nmute=2\n", false, false},
        {"a name in other words", "Fullscreen=1\n mute=1\nmute =1\n", false, false},
        {"an unknown name beside a known one", "volume=3\nmute=1\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that no case reads the file of the one before.
        TempWorkDir dir;
        if (c.bytes != nullptr) writeFileBytes(kFile, c.bytes);
        Settings settings = readSettings(kFile);
        EXPECT_EQ(settings.fullscreen, c.fullscreen);
        EXPECT_EQ(settings.muted, c.muted);
    }
}

TEST(SettingsFile, VolumesAndLanguageOrTheirDefaults) {
    struct Case {
        const char* bytes;
        int music;
        int effects;
        const char* language;
    };
    // Whole numbers are brought into 0 to 10: 15 gives 10 and -2 gives 0. The twenty-digit number
    // is too large for 64 bits and must still end at 10, not wrap round. Text that is not a whole
    // number leaves the default, so 3.5 is not cut to 3. A language is kept as written, even one
    // the game may not have.
    const Case cases[] = {
        {"", 10, 10, ""},
        {"music=3\neffects=0\nlanguage=en\n", 3, 0, "en"},
        {"music=15\neffects=-2\n", 10, 0, ""},
        {"music=99999999999999999999\neffects=+4\n", 10, 4, ""},
        {"music=loud\neffects=\nmusic=3.5\neffects=-\n", 10, 10, ""},
        {"music=007\neffects=2\r\nlanguage=klingon\r\n", 7, 2, "klingon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TempWorkDir dir;
        writeFileBytes(kFile, c.bytes);
        const Settings settings = readSettings(kFile);
        EXPECT_EQ(settings.music, c.music);
        EXPECT_EQ(settings.effects, c.effects);
        EXPECT_EQ(settings.language, c.language);
    }
}

TEST(SettingsFile, ATooLargeFileOrAFolderInItsPlaceMeansTheDefaults) {
    TempWorkDir dir;
    // The first line is valid on its own; it is the size, 1007 bytes, that makes the whole file
    // count for nothing.
    writeFileBytes(kFile, "mute=1\n" + std::string(1000, '\n'));
    EXPECT_FALSE(readSettings(kFile).muted);
    std::remove(kFile);
    // On Linux a folder can be opened for reading and fails only when read, so a successful open
    // does not prove there is a file.
    mkdir(kFile, 0755);
    EXPECT_FALSE(readSettings(kFile).muted);
}

TEST(SettingsFile, WrittenSettingsReadBack) {
    TempWorkDir dir;
    Settings chosen;
    chosen.language = "en";
    chosen.music = 0;
    chosen.effects = 4;
    // All four pairs of the switches, then one with a language and volumes off their defaults. The
    // writes go to the same file, so each must replace what the last one left.
    for (Settings written :
         {Settings{true, false}, Settings{false, true}, Settings{true, true}, Settings{false, false}, chosen}) {
        ASSERT_TRUE(writeSettings(kFile, written));
        EXPECT_TRUE(readSettings(kFile) == written);
    }
}

// The game's folder cannot take the file: the player's own folder does, and
// is read from then on; where neither can, the write says it failed.
TEST(SettingsFile, AFolderThatCannotBeWrittenLeavesThemInThePlayersOwnFolder) {
    TempWorkDir dir(false);
    // A plain file in the folder's place blocks the path even for root, whom missing write
    // permission would not stop.
    writeFileBytes("data", "a file where the folder should be");
    ASSERT_TRUE(writeSettings(kFile, Settings{true, false}));
    // Volumes of 10 and an empty language are the defaults and get no line.
    EXPECT_EQ(readFileBytes(dir.ownPath(kFile)), "fullscreen=1\nmute=0\n");
    Settings read = readSettings(kFile);
    EXPECT_TRUE(read.fullscreen);
    EXPECT_FALSE(read.muted);
    EXPECT_EQ(readFileBytes("data"), "a file where the folder should be");
}

TEST(SettingsFile, NoPlaceThatCanBeWrittenFailsQuietly) {
    TempWorkDir dir(false);
    writeFileBytes("home", "a file where the player's data folder should be");
    // Nothing named "data" stands here yet, and the write still fails: a missing game folder is
    // not created to make it succeed.
    EXPECT_FALSE(writeSettings(kFile, Settings{true, true}));
    writeFileBytes("data", "a file where the folder should be");
    EXPECT_FALSE(writeSettings(kFile, Settings{true, true}));
    EXPECT_EQ(readFileBytes("data"), "a file where the folder should be");
}

class DesktopKeysTest : public FreshStartTest {
protected:
    void SetUp() override {
        FreshStartTest::SetUp();
        // Over an entry, the mouse could light it and play the button sound, which would upset the
        // tests that count sounds.
        fake::setMouse(10, 10);  // on no entry
    }

    // A key held for one frame, then let go.
    static void tap(ScreenDriver& driver, int key) {
        fake::setKey(key, true);
        driver.frame();
        fake::setKey(key, false);
        // The frame with the key up is needed: without it a second tap would look like the same
        // key still held, and switch nothing.
        driver.frame();
    }

    TempWorkDir dir;
};

TEST_F(DesktopKeysTest, TheSavedSettingsTakeEffectAtStart) {
    writeFileBytes(kFile, "fullscreen=1\nmute=1\n");
    applySavedSettings();
    EXPECT_TRUE(fake::fullscreen());
    EXPECT_TRUE(fake::soundMuted());
}

TEST_F(DesktopKeysTest, KeysSwitchFullscreenAndMuteAndTheFileKeepsThem) {
    struct Case {
        const char* what;
        int modifier;  // held throughout, or -1
        int key;
        bool switchesFullscreen;
        bool switchesMute;
    };
    const Case cases[] = {
        {"F11", -1, kit::kKeyF11, true, false},
        {"left Alt and Enter", kit::kKeyLeftAlt, kit::kKeyReturn, true, false},
        {"right Alt and Enter", kit::kKeyRightAlt, kit::kKeyReturn, true, false},
        {"Enter alone", -1, kit::kKeyReturn, false, false},
        {"M", -1, kit::kKeyM, false, true},
        {"Esc", -1, kit::kKeyEscape, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With no file left from the case before, this puts both switches back to off.
        applySavedSettings();
        ScreenDriver driver(new Title);
        // No frame runs in between, so the title first sees the modifier and the key together.
        if (c.modifier >= 0) fake::setKey(c.modifier, true);
        tap(driver, c.key);
        EXPECT_EQ(fake::fullscreen(), c.switchesFullscreen);
        EXPECT_EQ(fake::soundMuted(), c.switchesMute);
        std::string expected = std::string("fullscreen=") + (c.switchesFullscreen ? "1" : "0") +
                               "\nmute=" + (c.switchesMute ? "1" : "0") + "\n";
        // A key that switches nothing must not write the file either; reading it then gives an
        // empty string.
        EXPECT_EQ(readFileBytes(kFile), c.switchesFullscreen || c.switchesMute ? expected : "");

        tap(driver, c.key);
        EXPECT_FALSE(fake::fullscreen()) << "a second press switches back";
        EXPECT_FALSE(fake::soundMuted());
        EXPECT_NE(dynamic_cast<Title*>(driver.current), nullptr) << "no key leaves the title screen";
        if (c.modifier >= 0) fake::setKey(c.modifier, false);
        // The cases share one folder, and a file left here would be applied at the start of the
        // next.
        std::remove(kFile);
    }
}

// The player's board and name are theirs to keep: a key's change writes them
// back as they were.
TEST_F(DesktopKeysTest, TheBoardAndTheNameStayThroughAKey) {
    // The name itself holds a space and "=", so a value must run from the first "=" to the end of
    // the line. These two lines are in the order the writer uses, after the switches, which lets
    // the test compare whole files.
    const std::string kept = "scores=https://127.0.0.1:8787/scores\nname=\xE3\x83\x8D\xE3\x83\xA2 =x\n";
    writeFileBytes(kFile, kept);
    applySavedSettings();
    EXPECT_EQ(currentSettings().scores, "https://127.0.0.1:8787/scores");
    EXPECT_EQ(currentSettings().name, "\xE3\x83\x8D\xE3\x83\xA2 =x");
    ScreenDriver driver(new Title);
    tap(driver, kit::kKeyM);
    EXPECT_EQ(readFileBytes(kFile), "fullscreen=0\nmute=1\n" + kept);
}

TEST_F(DesktopKeysTest, AKeyHeldDownSwitchesOnce) {
    applySavedSettings();
    ScreenDriver driver(new Title);
    fake::setKey(kit::kKeyM, true);
    // An even number of frames: a switch on every frame would end with the sound on again and fail
    // the test.
    driver.frames(30);
    EXPECT_TRUE(fake::soundMuted());
}

TEST_F(DesktopKeysTest, MuteLeavesTheMusicPlaying) {
    applySavedSettings();
    ScreenDriver driver(new Title);
    // Lets the title start its music before the list of sounds is cleared, so that only what the
    // key causes is counted.
    driver.frame();
    fake::clearSounds();
    tap(driver, kit::kKeyM);
    ASSERT_TRUE(fake::soundMuted());
    EXPECT_TRUE(fake::sounds().empty()) << "nothing stopped, nothing started again";
    EXPECT_TRUE(kit::isSoundPlaying(assets->sndOpening));
    tap(driver, kit::kKeyM);
    EXPECT_FALSE(fake::soundMuted());
    EXPECT_TRUE(fake::sounds().empty());
}

}  // namespace
