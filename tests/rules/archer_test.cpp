#include "rules/archer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/assets.h"
#include "app/input.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"
#include "rules/arrows.h"
#include "rules/geometry.h"

namespace {

// What both play modes do with the bow each frame: shoot, then step the archer.
class BowStage : public Scene {
public:
    BowStage() {
        resetArcher(archer, kit::mousePosition());
        resetArrows(arrows);
    }
    Scene* update() override {
        shootIfLoosed(archer, arrows, playInputOf(input), cues);
        stepArcher(archer, input.current.mouse);
        return next;
    }
    Archer archer{};
    Arrow arrows[kArrowSlots]{};
    SoundCues cues{};  // every cue of the story
};

// The rest nock point at aim 0, with the 105-pixel body cell.
constexpr int kRestX = 84;
constexpr int kRestY = 489;

class ArcherTest : public FreshStartTest {
protected:
    void SetUp() override {
        FreshStartTest::SetUp();
        fake::setMouse(kAimStraightAhead.x, kAimStraightAhead.y);
    }

    int activeArrows(const BowStage& stage) {
        int count = 0;
        for (const Arrow& arrow : stage.arrows) count += arrow.active ? 1 : 0;
        return count;
    }
};

TEST_F(ArcherTest, ResetPlacesTheArcherAtTheLowerLeft) {
    Archer archer{};
    resetArcher(archer, kAimStraightAhead);
    EXPECT_EQ(archer.bodyX, 40);
    EXPECT_EQ(archer.bodyY, 445);
    EXPECT_EQ(archer.pivotX, 61);
    EXPECT_EQ(archer.pivotY, 518);
    EXPECT_EQ(archer.handDist, 38);
    EXPECT_EQ(archer.handAngle, 51);
    EXPECT_EQ(archer.stringTopDist, 75);
    EXPECT_EQ(archer.stringTopAngle, 73);
    EXPECT_EQ(archer.stringBottomDist, 23);
    EXPECT_EQ(archer.stringBottomAngle, 333);
    EXPECT_EQ(archer.aim, 0);
    EXPECT_EQ(archer.bowState, BowState::Idle);
    // The truncated radii and angles put each point a pixel or two off its start.
    EXPECT_EQ(archer.handX, kRestX);
    EXPECT_EQ(archer.handY, kRestY);
    EXPECT_EQ(archer.stringTopX, 82);
    EXPECT_EQ(archer.stringTopY, 447);
    EXPECT_EQ(archer.stringBottomX, 81);
    EXPECT_EQ(archer.stringBottomY, 528);
}

TEST_F(ArcherTest, AimFollowsTheMouseWithin85UpAnd40Down) {
    struct Case {
        int dx;  // mouse from the nock point, to the right
        int dy;  // downwards
        int aim;
    };
    const Case cases[] = {
        {300, 0, 0},    {0, -300, 85},   {-300, 0, 85},   {0, 300, 320},  {1, -12, 85},
        {1, -15, 85},   {-300, -30, 85}, {-300, 30, 320}, {100, 1, 360},  // less than a degree below the axis
        {100, 83, 321}, {100, 84, 320},  {100, 100, 320}, {100, -50, 26}, {0, 0, 0},  // the mouse right on the nock
                                                                                      // point
    };
    Archer archer{};
    resetArcher(archer, kAimStraightAhead);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        aimAtMouse(archer, {archer.handX + c.dx, archer.handY + c.dy});
        EXPECT_EQ(archer.aim, c.aim);
    }
}

TEST_F(ArcherTest, AimedUpTheBowTurnsAboutTheShoulder) {
    Archer archer{};
    resetArcher(archer, {0, 0});  // up and behind: clamped to 85 from any nock point
    ASSERT_EQ(archer.aim, 85);
    const IntPoint hand = pointAt(61, 518, 38, (85 + 51) % 360);
    const IntPoint top = pointAt(61, 518, 75, (85 + 73) % 360);
    const IntPoint bottom = pointAt(61, 518, 23, (85 + 333) % 360);
    EXPECT_EQ(archer.handX, hand.x);
    EXPECT_EQ(archer.handY, hand.y);
    EXPECT_EQ(archer.stringTopX, top.x);
    EXPECT_EQ(archer.stringTopY, top.y);
    EXPECT_EQ(archer.stringBottomX, bottom.x);
    EXPECT_EQ(archer.stringBottomY, bottom.y);
}

TEST_F(ArcherTest, BowCycleOverFrames) {
    ScreenDriver driver(new BowStage);
    auto& stage = static_cast<BowStage&>(*driver.current);
    driver.frames(2);
    const int pressFrame = 3;
    const int releaseFrame = pressFrame + 20;
    int frame = pressFrame;

    fake::setButtons(kit::kMouseLeft);
    driver.frame();  // P
    EXPECT_EQ(stage.archer.bowState, BowState::Drawing);
    EXPECT_EQ(stage.archer.drawStrength, 1);
    EXPECT_EQ(stage.archer.handX, kRestX - 1);  // pulled straight back at aim 0
    for (++frame; frame < releaseFrame; ++frame) driver.frame();
    EXPECT_EQ(stage.archer.drawStrength, releaseFrame - pressFrame);
    const int nockX = stage.archer.handX;
    const int nockY = stage.archer.handY;
    EXPECT_EQ(countCues(stage.cues, SoundCue::Shot), 0);

    fake::setButtons(0);
    driver.frame();  // R
    EXPECT_EQ(stage.archer.bowState, BowState::Released);
    EXPECT_EQ(stage.archer.cooldown, 9);
    EXPECT_EQ(countCues(stage.cues, SoundCue::Shot), 1);
    ASSERT_TRUE(stage.arrows[0].active);
    EXPECT_EQ(stage.arrows[0].velX, static_cast<float>((releaseFrame - pressFrame) * 3 / 7));
    EXPECT_EQ(stage.arrows[0].tailX, static_cast<float>(nockX));
    EXPECT_EQ(stage.arrows[0].tailY, static_cast<float>(nockY));
    EXPECT_EQ(stage.archer.handX, nockX);  // the hand stays where it let go

    // Pressed again at once and held: ignored until the cooldown is over.
    fake::setButtons(kit::kMouseLeft);
    driver.frames(9);  // R + 1 .. R + 9
    EXPECT_EQ(stage.archer.bowState, BowState::Released);
    EXPECT_EQ(stage.archer.cooldown, 0);
    driver.frame();  // R + 10
    EXPECT_EQ(stage.archer.bowState, BowState::Idle);
    EXPECT_EQ(stage.archer.drawStrength, 0);
    EXPECT_EQ(stage.archer.handX, kRestX);
    EXPECT_EQ(stage.archer.handY, kRestY);
    driver.frame();  // R + 11
    EXPECT_EQ(stage.archer.bowState, BowState::Drawing);
    EXPECT_EQ(stage.archer.drawStrength, 1);
    EXPECT_EQ(countCues(stage.cues, SoundCue::Shot), 1);
    EXPECT_EQ(activeArrows(stage), 1);
}

TEST_F(ArcherTest, AClickDuringTheCooldownLoosesNothing) {
    ScreenDriver driver(new BowStage);
    auto& stage = static_cast<BowStage&>(*driver.current);
    driver.frame();
    fake::setButtons(kit::kMouseLeft);
    driver.frame();  // P
    fake::setButtons(0);
    driver.frame();  // R, one frame later: strength 1
    ASSERT_TRUE(stage.arrows[0].active);
    EXPECT_EQ(stage.arrows[0].velX, 0.0f);  // strength 1 gives speed 0

    driver.frame();  // R + 1
    fake::setButtons(kit::kMouseLeft);
    driver.frames(9);  // pressed in R + 2
    fake::setButtons(0);
    driver.frame();  // released in R + 11: the bow only woke in R + 10
    driver.frames(5);
    EXPECT_EQ(stage.archer.bowState, BowState::Idle);
    EXPECT_EQ(countCues(stage.cues, SoundCue::Shot), 1);
    EXPECT_EQ(activeArrows(stage), 1);
}

TEST_F(ArcherTest, DrawStrengthStopsAt50) {
    ScreenDriver driver(new BowStage);
    auto& stage = static_cast<BowStage&>(*driver.current);
    fake::setButtons(kit::kMouseLeft);
    driver.frames(80);
    EXPECT_EQ(stage.archer.drawStrength, 50);
    // Full draw brings the nock point behind the shoulder: 39 pixels at 131 degrees.
    const IntPoint fullDraw = pointAt(61, 518, 39, 131);
    EXPECT_EQ(stage.archer.handX, fullDraw.x);
    EXPECT_EQ(stage.archer.handY, fullDraw.y);
    fake::setButtons(0);
    driver.frame();
    EXPECT_EQ(stage.arrows[0].velX, 21.0f);
}

}  // namespace
