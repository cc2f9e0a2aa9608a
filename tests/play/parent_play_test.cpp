#include "play/parent_play.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/assets.h"
#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "menus/title.h"
#include "play/ready.h"
#include "rules/play_state.h"

namespace {

constexpr int kReadyShownFrames = 121;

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

        for (int frame = 1; frame <= kReadyShownFrames; ++frame) {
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
            EXPECT_EQ(gameMusicPlays(), frame == kReadyShownFrames ? 1 : 0);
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
        initPlayState(*state, mode, {0, 0}, 0);
        ScreenDriver driver(new Ready(state.get()));
        auto* ready = static_cast<ScenePlay*>(driver.current);
        driver.frames(kReadyShownFrames - 1);
        EXPECT_EQ(ready->step, PlayStep::Goes);
        EXPECT_TRUE(state->readying);
        driver.frame();
        // The game's ParentPlay then hands over to play; the state stays the game's.
        EXPECT_EQ(ready->step, PlayStep::Starts);
        EXPECT_FALSE(state->readying);
        EXPECT_EQ(driver.current, ready) << "only the ParentPlay hands over";
    }
}

TEST_F(ParentPlayTest, ANewGameStartsFresh) {
    auto state = std::make_unique<PlayState>();
    initPlayState(*state, GameMode::Block, kAimStraightAhead, 0);
    EXPECT_EQ(state->score, 0);
    EXPECT_EQ(state->mode, GameMode::Block);
    EXPECT_EQ(state->ringLives, 5);
    EXPECT_EQ(state->blockLives, 2);
    EXPECT_TRUE(state->readying);
    EXPECT_FALSE(state->cleared);
    for (const Arrow& arrow : state->arrows) {
        EXPECT_FALSE(arrow.active);
        EXPECT_EQ(arrow.hitRadius, 4);
    }
    EXPECT_EQ(state->archer.bowState, BowState::Idle);
    EXPECT_EQ(state->archer.handX, 84);
}

// Closing the window ends the game on whatever screen it stands; the game
// music must be silent afterwards, and no screen of the game starts it on
// its way out.
TEST_F(ParentPlayTest, EndingTheGameSilencesTheMusicAfterTheSubScreenHasGone) {
    const struct {
        const char* name;
        int framesBeforeTheEnd;  // right button down in the frame before the last
        bool pause;
    } cases[] = {
        {"countdown", 10, false},
        {"play", kReadyShownFrames + 5, false},
        {"pause", kReadyShownFrames + 5, true},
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
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].sound, assets->sndGame);
        EXPECT_EQ(sounds[0].action, fake::SoundAction::Stop);
        EXPECT_FALSE(kit::isSoundPlaying(assets->sndGame));
    }
}

TEST_F(ParentPlayTest, AScreenFromOutsideTheGameGoesToTheFrameLoop) {
    ScreenDriver driver(new ParentPlay(GameMode::Ring, kAimStraightAhead));
    Scene* game = driver.current;
    driver.frames(kReadyShownFrames + 2);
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
    // The music the pause stopped is not resumed on the way out; the game stops it once more.
    const std::vector<fake::SoundEvent> music = fake::soundEventsOf(assets->sndGame);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].action, fake::SoundAction::Stop);
    EXPECT_EQ(fake::sounds().back().sound, assets->sndGame) << "the game goes after the title has come";
    EXPECT_FALSE(kit::isSoundPlaying(assets->sndGame));
    EXPECT_TRUE(kit::isSoundPlaying(assets->sndOpening));
}

}  // namespace
