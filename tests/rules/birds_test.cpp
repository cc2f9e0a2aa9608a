/*
 * Checks the birds of a block game from start to end: when they appear, how the level and the
 * waits follow from their number, how the random draws choose kind and place, and how a bird
 * falls, flaps, is hit or costs a life. The tests advance the game frame by frame and judge it
 * mostly by what the fake kit recorded, that is images, texts, sounds and the ranges asked of the
 * random source. Where a situation would take long to reach, they write the game's state directly
 * and let the next frame act on it.
 */
#include "rules/birds.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "play/block_game.h"
#include "play/parent_play.h"

namespace {

// A newly started bird is drawn with its centre at y -31: its cell's top at -63.
constexpr int kNewBirdTop = -63;

// A falling bird has moved on by the next frame, so it is at this height only in the frame it
// starts and is counted once.
int birdsAppearing() {
    int count = 0;
    for (const fake::DrawCall& call : fake::draws()) {
        if (call.kind == fake::Draw::Image && call.y == kNewBirdTop) ++count;
    }
    return count;
}

// Finds upright birds only: a hit bird is drawn turned and does not match. Images are placed by
// their left edge, so with a half cell of 32 a bird centred on 400 is looked for at x 368. The
// result points into the draw record, so read it before running another frame.
const fake::DrawCall* birdDrawnAt(int centreX) {
    for (const fake::DrawCall& call : fake::draws()) {
        bool birdCell =
            fake::pathOf(call.image) == "data/image/crow.png" || fake::pathOf(call.image) == "data/image/hawk.png";
        if (call.kind == fake::Draw::Image && birdCell && call.x == centreX - kHalfCell) return &call;
    }
    return nullptr;
}

TEST(BirdsAfterCountdown, FirstBirdInThe61stFrameOfPlayThenEvery121) {
    startFresh();
    ScreenDriver driver(new ParentPlay(GameMode::Block, {0, 0}));
    const int countdownFrames = 121;
    std::vector<int> appearances;
    for (int frame = 1; frame <= countdownFrames + 400; ++frame) {
        driver.frame();
        if (birdsAppearing() > 0) appearances.push_back(frame - countdownFrames);
    }
    // 61 + 121 = 182 and 182 + 121 = 303; a fourth bird would come in frame 424, after the 400
    // frames watched.
    EXPECT_EQ(appearances, (std::vector<int>{61, 182, 303}));
}

TEST_F(BlockGame, TheLevelRisesWithTheBirdsStarted) {
    // A player who never runs out of lives, watching every bird come in.
    state.blockLives = INT_MAX;
    struct Start {
        int frame;
        bool levelUp;
        std::string levelText;
    };
    std::vector<Start> starts;
    driver.frame();
    const fake::DrawCall* firstLevel = fake::findText("Lv-1");
    ASSERT_NE(firstLevel, nullptr);
    EXPECT_EQ(firstLevel->x, 15);
    EXPECT_EQ(firstLevel->y, 54);
    EXPECT_EQ(firstLevel->color, kit::color(255, 255, 0));
    EXPECT_EQ(firstLevel->font, assets->fontHud);
    // The last level step is at bird 285, and one bird more is needed to measure the wait after
    // it. With the waits checked below, bird 286 starts in frame 16213, well inside the limit.
    for (int frame = 2; starts.size() < 286 && frame < 30000; ++frame) {
        // Cleared before each frame, so that a level-up sound counted afterwards belongs to the
        // bird starting in that same frame.
        fake::clearSounds();
        driver.frame();
        if (birdsAppearing() == 0) continue;
        const fake::DrawCall* level = fake::findText("Lv-MAX");
        for (int shown = 1; !level && shown < 15; ++shown) level = fake::findText("Lv-" + std::to_string(shown));
        ASSERT_NE(level, nullptr);
        starts.push_back({frame, fake::playCount(assets->sndLvup) == 1, level->text});
    }
    ASSERT_EQ(starts.size(), 286u);

    struct Step {
        int bird;  // counted from 1
        const char* shown;
    };
    // Up to Lv-10 a step comes at every tenth bird; from bird 90 on the gaps grow to 19, 29, 39,
    // 49 and 59 birds.
    const Step steps[] = {{10, "Lv-2"},   {20, "Lv-3"},   {30, "Lv-4"},   {40, "Lv-5"},   {50, "Lv-6"},
                          {60, "Lv-7"},   {70, "Lv-8"},   {80, "Lv-9"},   {90, "Lv-10"},  {109, "Lv-11"},
                          {138, "Lv-12"}, {177, "Lv-13"}, {226, "Lv-14"}, {285, "Lv-MAX"}};
    int stepsTaken = 0;
    std::string shown = "Lv-1";
    EXPECT_EQ(starts[0].frame, 61);
    for (int bird = 1; bird <= 286; ++bird) {
        const Start& start = starts[bird - 1];
        // The bound keeps the index inside the 14 steps once Lv-MAX is reached.
        const bool stepsHere = stepsTaken < 14 && steps[stepsTaken].bird == bird;
        if (stepsHere) shown = steps[stepsTaken++].shown;
        EXPECT_EQ(start.levelUp, stepsHere) << "bird " << bird;
        EXPECT_EQ(start.levelText, shown) << "bird " << bird;
        // Birds count from 1 and the vector from 0, so starts[bird] is the next bird, which the
        // last one lacks. After bird 10 the wait is 121 - 7 = 114 frames.
        if (bird < 286) {
            // Each level takes 7 frames off the wait: 121 at level 1, 23 at MAX.
            EXPECT_EQ(starts[bird].frame - start.frame, 121 - 7 * stepsTaken) << "after bird " << bird;
        }
    }
}

TEST_F(BlockGame, AFullSkyStartsNoBirdButStillDrawsAndWaits) {
    // Every slot is taken, high up: falling a pixel a frame, the crows are still in the sky at the
    // second attempt 58 frames later.
    for (int slot = 0; slot < kBirdSlots; ++slot) placeCrow(slot, 129 + 6 * slot, 100);
    state.spawner.difficulty = 95;
    state.spawner.lateSpawns = 3;
    // With no wait left, the very next frame tries to start a bird.
    state.spawner.spawnDelay = 0;
    fake::randomMaxes().clear();
    fake::clearSounds();

    driver.frame();
    EXPECT_EQ(birdsAppearing(), 0);
    EXPECT_EQ(fake::randomMaxes(), (std::vector<int>{99}));  // the kind, but no place
    EXPECT_EQ(fake::playCount(assets->sndLvup), 0);
    EXPECT_NE(fake::findText("Lv-10"), nullptr);
    // An attempt that starts no bird must leave both counters alone, or a full sky would raise the
    // level by itself.
    EXPECT_EQ(state.spawner.difficulty, 95);
    EXPECT_EQ(state.spawner.lateSpawns, 3);

    // Level 10 waits 57 frames, so the next attempt comes 58 frames later.
    driver.frames(57);
    EXPECT_EQ(fake::randomMaxes().size(), 1u);
    driver.frame();
    EXPECT_EQ(fake::randomMaxes(), (std::vector<int>{99, 99}));
}

TEST_F(BlockGame, TheDrawsPickTheKindAndThePlace) {
    struct Case {
        int kindDraw;   // 0..99
        int placeDraw;  // 0..640
        const char* image;
        int centreX;
    };
    // 69 and 70 lie on either side of the border between crow and hawk. The place is added to 129,
    // so draws of 0 to 640 give centres from 129 to 769, and 320 gives 449.
    const Case cases[] = {
        {0, 0, "data/image/crow.png", 129},
        {69, 640, "data/image/crow.png", 769},
        {70, 0, "data/image/hawk.png", 129},
        {99, 320, "data/image/hawk.png", 449},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindDraw);
        startPlay();
        // Scripted after startPlay, so that the first bird of the new game takes these two values,
        // the kind first and then the place.
        fake::scriptRandom({c.kindDraw, c.placeDraw});
        fake::randomMaxes().clear();
        driver.frames(61);
        EXPECT_EQ(fake::randomMaxes(), (std::vector<int>{99, 640}));
        const fake::DrawCall* bird = birdDrawnAt(c.centreX);
        ASSERT_NE(bird, nullptr);
        EXPECT_EQ(bird->y, kNewBirdTop);
        EXPECT_EQ(fake::pathOf(bird->image), c.image);
        EXPECT_EQ(fake::cellOf(bird->image), 0);
        EXPECT_TRUE(bird->transparent);
    }
}

TEST_F(BlockGame, ABirdLeavingTheBottomTakesALife) {
    struct Case {
        int kindDraw;
        int lastUpdate;  // the update on which it falls out
    };
    // The centre starts at -31 and a crow falls a pixel per update: -31 + 663 = 632, where its
    // whole cell is below the 600 line. The hawk's 332 fits two pixels per update, with 331
    // leaving it at 631 and 332 at 633.
    const Case cases[] = {{0, 663}, {99, 332}};  // a crow, a hawk
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindDraw);
        startPlay();
        fake::scriptRandom({c.kindDraw, 300});  // centre x 429; later birds come at 129
        driver.frames(61);
        ASSERT_NE(birdDrawnAt(429), nullptr);
        fake::clearSounds();
        // Stops one update short, so that the sound and the lost life are pinned to the single
        // frame that follows.
        driver.frames(c.lastUpdate - 1);
        EXPECT_NE(birdDrawnAt(429), nullptr);
        EXPECT_EQ(fake::playCount(assets->sndMiss), 0);
        EXPECT_EQ(state.blockLives, 2);

        driver.frame();
        EXPECT_EQ(birdDrawnAt(429), nullptr);
        EXPECT_EQ(fake::playCount(assets->sndMiss), 1);
        EXPECT_EQ(state.blockLives, 1);
        EXPECT_EQ(fake::drawsOf(fake::Draw::Image, assets->imgLifeOff.handle).size(), 1u);
    }
}

TEST_F(BlockGame, AFallingBirdFlapsThroughItsCells) {
    calmSky();
    placeCrow(0, 400, 100, 0);
    struct Case {
        int updates;
        int cell;
    };
    // Each cell lasts ten updates, in the order 0, 1, 2, 1, and the cycle begins again at 40. The
    // cases sit on both sides of each change.
    const Case cases[] = {{1, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {29, 2}, {30, 1}, {39, 1}, {40, 0}};
    // One bird is followed through all the cases, so the count runs on between them and they must
    // stay in rising order.
    int updates = 0;
    for (const Case& c : cases) {
        while (updates < c.updates) {
            driver.frame();
            ++updates;
        }
        const fake::DrawCall* bird = birdDrawnAt(400);
        ASSERT_NE(bird, nullptr) << c.updates;
        EXPECT_EQ(bird->y, 100 + updates - kHalfCell) << c.updates;
        EXPECT_EQ(fake::cellOf(bird->image), c.cell) << c.updates;
    }
}

TEST_F(BlockGame, AHitBirdSpinsShrinksAndRisesFor42Frames) {
    calmSky();
    placeCrow(0, 400, 200, 0);
    // The crow is now at 237 and falls one more pixel in the next frame, to the height where the
    // arrow hangs. The spin has to start from its own zero, whatever the bird's age.
    driver.frames(37);  // an old bird, halfway through a flap
    hangArrow(0, 400, 238);
    const int hitCell = assets->imgCrow[3].handle;

    // t counts the frames since the hit. At t 41 the bird has risen 41 / 2 = 20 pixels, to 218,
    // and has turned 6.15 radians at scale 1 - 0.205 = 0.795.
    for (int t = 0; t <= 41; ++t) {
        driver.frame();
        const std::vector<fake::DrawCall> spins = fake::drawsOf(fake::Draw::ImageTurned, hitCell);
        ASSERT_EQ(spins.size(), 1u) << "t " << t;
        EXPECT_EQ(spins[0].x, 400);
        EXPECT_EQ(spins[0].y, 238 - t / 2) << "t " << t;  // a pixel every other frame
        EXPECT_DOUBLE_EQ(spins[0].scale, 1.0 - 0.005 * t);
        EXPECT_DOUBLE_EQ(spins[0].radians, 0.15 * t);
        EXPECT_TRUE(spins[0].transparent);
        EXPECT_EQ(birdDrawnAt(400), nullptr);
    }
    EXPECT_NEAR(fake::drawsOf(fake::Draw::ImageTurned, hitCell)[0].scale, 0.795, 1e-9);
    // The 43rd frame draws no spin and gives the slot back.
    driver.frame();
    EXPECT_TRUE(fake::drawsOf(fake::Draw::ImageTurned, hitCell).empty());
    EXPECT_EQ(state.birds[0].state, BirdState::Free);
}

TEST_F(BlockGame, AHitBirdShowsItsComboFromTheSecondBirdOn) {
    calmSky();
    struct Case {
        int combo;
        const char* text;  // null: none
        int font;
    };
    // A combo of 16 keeps the font of 8; there is no larger one to move on to here.
    const Case cases[] = {
        {1, nullptr, -1},
        {2, "×2", assets->fontCombo2},
        {4, "×4", assets->fontCombo4},
        {8, "×8", assets->fontCombo8},
        {16, "×16", assets->fontCombo8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        // Slot 0 is filled anew in each round, replacing the bird hit before, so that only one
        // combo can be on screen.
        Bird& bird = placeCrow(0, 300, 250);
        // The number shown comes from the arrow, so it is set before the frame in which arrow and
        // bird meet.
        hangArrow(0, 300, 250).combo = c.combo;
        driver.frame();
        ASSERT_EQ(bird.state, BirdState::Hit);
        int texts = 0;
        for (const fake::DrawCall& call : fake::draws()) {
            // rfind from position 0 can match only at the start, which makes this a test for texts
            // beginning with the sign.
            if (call.kind == fake::Draw::Text && call.text.rfind("×", 0) == 0) ++texts;
        }
        EXPECT_EQ(texts, c.text ? 1 : 0);
        if (!c.text) continue;
        const fake::DrawCall* shown = fake::findText(c.text);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->x, 300 - kHalfCell);  // the lower left of the bird's cell
        EXPECT_EQ(shown->y, 250 + kHalfCell);
        EXPECT_EQ(shown->color, assets->colCombo);
        EXPECT_EQ(shown->font, c.font);
    }
}

}  // namespace
