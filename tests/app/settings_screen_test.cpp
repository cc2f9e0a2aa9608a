// The settings screen, from the title and from the pause, by mouse and by
// pad: each choice takes effect at once and is kept for the next start.
#include "app/settings_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/assets.h"
#include "app/input.h"
#include "app/settings.h"
#include "app/texts.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "menus/title.h"
#include "play/pause.h"
#include "rules/play_state.h"

namespace {

// 20 pixels a byte in the fake button font. The title's "設定" spans x 20-100,
// y 20-60; on the screen, the choices start at x 340: "日本語" to 460 and
// "English" 500-640 on the language row (y 120-160); on the volume rows
// (music y 190, effects y 260) " - " to 400, then the steps, 20 wide every
// 26 from 412; "オン" 340-420 and "オフ" 460-540 for fullscreen (y 330) and
// mute (y 400); "戻る" 360-440 at y 500.
constexpr kit::Point kTitleEntry = {60, 40};
constexpr kit::Point kEnglish = {570, 140};
constexpr kit::Point kJapanese = {400, 140};
constexpr int kMusicY = 210;
constexpr int kEffectsY = 280;
constexpr kit::Point kEffectsLower = {370, kEffectsY};
constexpr kit::Point kFullscreenOn = {380, 350};
constexpr kit::Point kMuteOn = {380, 420};
constexpr kit::Point kBack = {400, 520};

kit::Point step(int number, int y) { return {412 + (number - 1) * 26 + 10, y}; }

class SettingsScreenTest : public FreshStartTest {
protected:
    // A player's first start: no settings file.
    void SetUp() override {
        FreshStartTest::SetUp();
        applySavedSettings();
    }
    // The next test starts as the program does, in Japanese with the defaults.
    void TearDown() override {
        changeSettings(Settings{});
        useLanguage(kGameLanguage);
    }

    TempWorkDir dir;
};

TEST_F(SettingsScreenTest, EveryChoiceTakesEffectAtOnceAndIsKeptForTheNextStart) {
    ScreenDriver driver(new Title);
    driver.frame();
    driver.click(kTitleEntry.x, kTitleEntry.y);
    driver.frame();
    ASSERT_NE(fake::findText("言語"), nullptr);
    EXPECT_EQ(fake::findText("リングモード"), nullptr) << "the screen stands over the title";

    driver.click(kEnglish.x, kEnglish.y);
    EXPECT_EQ(languageInUse(), "en");
    EXPECT_EQ(fake::pageLanguage(), "en");
    driver.frame();
    EXPECT_NE(fake::findText("Language"), nullptr) << "its own entries in English from the next frame";

    driver.click(step(3, kMusicY).x, step(3, kMusicY).y);
    EXPECT_FLOAT_EQ(fake::soundVolume(assets->sndOpening), 0.3f);
    EXPECT_FLOAT_EQ(fake::soundVolume(assets->sndGameover), 0.3f);
    EXPECT_FLOAT_EQ(fake::soundVolume(assets->sndShot), 1.0f) << "the effects stay as they were";

    fake::clearSounds();
    driver.click(kEffectsLower.x, kEffectsLower.y);
    EXPECT_FLOAT_EQ(fake::soundVolume(assets->sndShot), 0.9f);
    EXPECT_FLOAT_EQ(fake::soundVolume(assets->sndButton), 0.9f);
    EXPECT_FLOAT_EQ(fake::soundVolume(assets->sndOpening), 0.3f);
    EXPECT_EQ(fake::playCount(assets->sndShot), 1) << "the new level is heard";

    driver.click(kFullscreenOn.x, kFullscreenOn.y);
    EXPECT_TRUE(fake::fullscreen());
    driver.click(kMuteOn.x, kMuteOn.y);
    EXPECT_TRUE(fake::soundMuted());

    driver.click(kBack.x, kBack.y);
    driver.frame();
    EXPECT_NE(fake::findText("Ring Mode"), nullptr) << "the title is laid out again in English";
    EXPECT_EQ(readFileBytes("data/settings.txt"), "fullscreen=1\nmute=1\nlanguage=en\nmusic=3\neffects=9\n");

    // The next start, on a system in Japanese.
    startFresh();
    applySavedSettings();
    EXPECT_EQ(languageInUse(), "en");
    EXPECT_TRUE(fake::fullscreen());
    EXPECT_TRUE(fake::soundMuted());
    applySoundVolumes();
    EXPECT_FLOAT_EQ(fake::soundVolume(assets->sndGame), 0.3f);
    EXPECT_FLOAT_EQ(fake::soundVolume(assets->sndHit1), 0.9f);
}

TEST_F(SettingsScreenTest, VolumesStopAtTheirEnds) {
    SettingsScreen screen;
    auto clickOn = [&screen](kit::Point at) {
        inputFrame(at.x, at.y, kit::kMouseLeft);
        screen.process();
        inputFrame(at.x, at.y);
        screen.process();
    };
    clickOn(step(10, kMusicY));
    for (int i = 0; i < 12; ++i) clickOn({370, kMusicY});
    EXPECT_EQ(currentSettings().music, 0);
    clickOn(step(1, kEffectsY));
    EXPECT_EQ(currentSettings().effects, 1);
    for (int i = 0; i < 12; ++i) clickOn({690, kEffectsY});
    EXPECT_EQ(currentSettings().effects, 10);
    EXPECT_FLOAT_EQ(fake::soundVolume(assets->sndGame), 0.0f);
}

// The menu keeps its picture while it looks the same: a language chosen over
// it must still show on the way back.
TEST_F(SettingsScreenTest, BackOnTheTitleInTheLanguageChosen) {
    ScreenDriver driver(new Title);
    driver.frame();
    ASSERT_NE(fake::findText("リングモード"), nullptr);
    driver.click(kTitleEntry.x, kTitleEntry.y);
    driver.frame();
    driver.click(kEnglish.x, kEnglish.y);
    driver.frame();
    driver.click(kBack.x, kBack.y);
    for (int frame = 0; frame < 3; ++frame) {
        driver.frame();
        EXPECT_NE(fake::findText("Ring Mode"), nullptr) << "frame " << frame;
        EXPECT_EQ(fake::findText("リングモード"), nullptr) << "frame " << frame;
    }
}

TEST_F(SettingsScreenTest, FromThePauseAndBackInTheLanguageChosen) {
    PlayState state{};
    initPlayState(state, GameMode::Ring, {0, 0}, 0);
    state.readying = false;
    ScreenDriver driver(new Pause(&state));
    driver.frame();
    // "設定" centred at y 420: x 360-440.
    driver.click(400, 440);
    driver.frame();
    ASSERT_NE(fake::findText("言語"), nullptr);
    driver.click(kEnglish.x, kEnglish.y);
    // Esc closes the screen, not the pause.
    fake::setKey(kit::kKeyEscape, true);
    driver.frame();
    fake::setKey(kit::kKeyEscape, false);
    driver.frame();
    EXPECT_EQ(static_cast<ScenePlay*>(driver.current)->step, PlayStep::Stands);
    EXPECT_NE(fake::findText("Resume"), nullptr);
    EXPECT_NE(fake::findText("Settings"), nullptr);
}

// A player with a pad alone: the left stick takes the point to each entry, A
// chooses it.
TEST_F(SettingsScreenTest, APadReachesEveryEntry) {
    ScreenDriver driver(new Title);
    auto padTo = [&driver](kit::Point target) {
        for (int frame = 0; frame < 600; ++frame) {
            const kit::Point at = input.current.mouse;
            const int dx = target.x - at.x;
            const int dy = target.y - at.y;
            if (std::abs(dx) <= 4 && std::abs(dy) <= 4) break;
            auto push = [](int distance) {
                if (std::abs(distance) <= 4) return 0;
                const int strength = std::abs(distance) > 60 ? 32767 : 14000;
                return distance > 0 ? strength : -strength;
            };
            kit::aim::PadSticks sticks;
            sticks.leftX = push(dx);
            sticks.leftY = push(dy);
            fake::setPadSticks(sticks);
            driver.frame();
        }
        fake::setPadSticks({});
        driver.frame();
    };
    auto pressA = [&driver] {
        fake::setPadButtons(kit::kMouseLeft);
        driver.frame();
        fake::setPadButtons(0);
        driver.frame();
    };
    driver.frame();
    padTo(kTitleEntry);
    pressA();
    padTo(kEnglish);
    pressA();
    padTo(step(5, kEffectsY));
    pressA();
    padTo(kBack);
    pressA();
    EXPECT_EQ(languageInUse(), "en");
    EXPECT_EQ(currentSettings().effects, 5);
    EXPECT_NE(fake::findText("Ring Mode"), nullptr);
    padTo(kTitleEntry);
    pressA();
    padTo(kJapanese);
    pressA();
    EXPECT_EQ(languageInUse(), "ja");
}

}  // namespace
