#include "play/parent_play.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "menus/title.h"
#include "play/pause.h"
#include "play/play_state.h"
#include "play/playing.h"
#include "play/ready.h"

namespace {

constexpr int kCountdownFrames = 121;

class ParentPlayTest : public FreshStartTest {
protected:
    void SetUp() override {
        FreshStartTest::SetUp();
        fake::setMouse(kAimStraightAhead.x, kAimStraightAhead.y);
    }

    static int gameMusicPlays() { return fake::playCount(assets->sndGame); }

    // Where the archer's hand was drawn in the last frame.
    static const fake::DrawCall* handDraw() { return fake::findImage(assets->imgHand.handle); }

    static bool drew(int image) { return fake::findImage(image) != nullptr; }

    TempWorkDir workDir;  // the title screen reads and writes the save file
};

TEST_F(ParentPlayTest, CountsDownFor121FramesThenPlayStartsWithTheMusic) {
    for (GameMode mode : {GameMode::Ring, GameMode::Block}) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode));
        startFresh();
        fake::setMouse(kAimStraightAhead.x, kAimStraightAhead.y);
        fake::setButtons(kit::kMouseLeft);  // held all along: the bow waits for play
        ScreenDriver driver(new ParentPlay(mode, kAimStraightAhead));
        EXPECT_TRUE(fake::sounds().empty());

        for (int frame = 1; frame <= kCountdownFrames; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            driver.frame();
            const fake::DrawCall* ready = fake::findText("READY?");
            ASSERT_NE(ready, nullptr);
            EXPECT_EQ(ready->x, 300);
            EXPECT_EQ(ready->y, 240);
            EXPECT_EQ(ready->color, kit::color(255, 0, 0));
            EXPECT_EQ(ready->font, assets->fontBanner);
            ASSERT_NE(handDraw(), nullptr);
            EXPECT_EQ(handDraw()->x, 84);  // the archer is not stepped
            EXPECT_FALSE(drew(assets->imgRingFront.handle));
            EXPECT_EQ(gameMusicPlays(), frame == kCountdownFrames ? 1 : 0);
        }
        ASSERT_EQ(fake::sounds().size(), 1u);
        EXPECT_EQ(fake::sounds()[0].playback, kit::Playback::Loop);
        EXPECT_TRUE(fake::sounds()[0].fromStart);

        driver.frame();  // the first frame of play
        EXPECT_EQ(fake::findText("READY?"), nullptr);
        ASSERT_NE(handDraw(), nullptr);
        EXPECT_EQ(handDraw()->x, 83);  // the string pulled back one pixel
        EXPECT_EQ(drew(assets->imgRingFront.handle), mode == GameMode::Ring);
        EXPECT_EQ(gameMusicPlays(), 1);
        EXPECT_EQ(driver.current->next, driver.current);
    }
}

TEST_F(ParentPlayTest, TheCountdownHandsOverToThePlayScreenOfTheMode) {
    for (GameMode mode : {GameMode::Ring, GameMode::Block}) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode));
        loadFakeAssets();
        auto state = std::make_unique<PlayState>();
        initPlayState(*state, mode, *assets, {0, 0});
        ScreenDriver driver(new Ready(state.get()));
        driver.frames(kCountdownFrames - 1);
        EXPECT_NE(dynamic_cast<Ready*>(driver.current), nullptr);
        EXPECT_TRUE(state->readying);
        driver.frame();
        EXPECT_FALSE(state->readying);
        auto* playing = dynamic_cast<ScenePlay*>(driver.current);
        ASSERT_NE(playing, nullptr);
        EXPECT_EQ(playing->playState, state.get());
        EXPECT_EQ(dynamic_cast<PlayingRing*>(playing) != nullptr, mode == GameMode::Ring);
        EXPECT_EQ(dynamic_cast<PlayingBlock*>(playing) != nullptr, mode == GameMode::Block);
    }
}

TEST_F(ParentPlayTest, ANewGameStartsFresh) {
    auto state = std::make_unique<PlayState>();
    initPlayState(*state, GameMode::Block, *assets, kAimStraightAhead);
    EXPECT_EQ(state->score, 0);
    EXPECT_EQ(state->mode, GameMode::Block);
    EXPECT_EQ(state->ringLives, 5);
    EXPECT_EQ(state->blockLives, 2);
    EXPECT_TRUE(state->readying);
    EXPECT_FALSE(state->cleared);
    for (const Arrow& arrow : state->arrows) {
        EXPECT_FALSE(arrow.active);
        EXPECT_EQ(arrow.hitRadius, 4);
        EXPECT_EQ(arrow.image.handle, assets->imgArrow.handle);
        EXPECT_EQ(arrow.image.width, assets->imgArrow.width);
    }
    EXPECT_EQ(state->archer.bowState, BowState::Idle);
    EXPECT_EQ(state->archer.handX, 84);
}

// Closing the window ends the game on whatever screen it stands; the game
// music must be silent afterwards, whatever that screen's destructor did.
TEST_F(ParentPlayTest, EndingTheGameSilencesTheMusicAfterTheSubScreenHasGone) {
    const struct {
        const char* name;
        int framesBeforeTheEnd;  // right button down in the frame before the last
        bool pause;
        bool musicPlayedLast;  // by the sub-screen's destructor, before the stop
    } cases[] = {
        {"countdown", 10, false, true},
        {"play", kCountdownFrames + 5, false, false},
        {"pause", kCountdownFrames + 5, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startFresh();
        {
            ScreenDriver driver(new ParentPlay(GameMode::Block, {0, 0}));
            driver.frames(c.framesBeforeTheEnd);
            if (c.pause) {
                fake::setButtons(kit::kMouseRight);
                driver.frame();
                fake::setButtons(0);
                driver.frames(2);
                ASSERT_NE(fake::findText("PAUSE"), nullptr);
            }
            fake::clearSounds();
        }
        const auto& sounds = fake::sounds();
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.back().sound, assets->sndGame);
        EXPECT_EQ(sounds.back().action, fake::SoundAction::Stop);
        if (c.musicPlayedLast) {
            ASSERT_EQ(sounds.size(), 2u);
            EXPECT_EQ(sounds[0].sound, assets->sndGame);
            EXPECT_EQ(sounds[0].action, fake::SoundAction::Play);
        }
        EXPECT_FALSE(kit::isSoundPlaying(assets->sndGame));
    }
}

TEST_F(ParentPlayTest, AScreenFromOutsideTheGameGoesToTheFrameLoop) {
    ScreenDriver driver(new ParentPlay(GameMode::Ring, kAimStraightAhead));
    Scene* game = driver.current;
    driver.frames(kCountdownFrames + 2);
    fake::setButtons(kit::kMouseRight);
    driver.frame();
    fake::setButtons(0);
    driver.frames(2);
    ASSERT_NE(fake::findText("PAUSE"), nullptr);
    EXPECT_EQ(driver.current, game);

    fake::setMouse(500, 370);  // on the title entry
    driver.frame();
    fake::setButtons(kit::kMouseLeft);
    driver.frame();
    fake::clearSounds();
    fake::setButtons(0);
    driver.frame();

    EXPECT_NE(dynamic_cast<Title*>(driver.current), nullptr);
    // The pause screen's destructor resumed the game music, then the game stopped it.
    const auto& sounds = fake::sounds();
    ASSERT_GE(sounds.size(), 2u);
    const fake::SoundEvent& resumed = sounds[sounds.size() - 2];
    EXPECT_EQ(resumed.sound, assets->sndGame);
    EXPECT_EQ(resumed.action, fake::SoundAction::Play);
    EXPECT_EQ(sounds.back().sound, assets->sndGame);
    EXPECT_EQ(sounds.back().action, fake::SoundAction::Stop);
    EXPECT_FALSE(kit::isSoundPlaying(assets->sndGame));
    EXPECT_TRUE(kit::isSoundPlaying(assets->sndOpening));
}

}  // namespace
