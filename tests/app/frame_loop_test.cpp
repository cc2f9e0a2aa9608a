#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene.h"
#include "fake/fake_kit.h"
#include "fake/harness.h"

namespace {

std::vector<std::string> events;

// A screen that logs its life and returns what the test tells it to.
class ScriptedScene : public Scene {
public:
    explicit ScriptedScene(std::string sceneName) : name(std::move(sceneName)) {}
    ~ScriptedScene() override { events.push_back("delete " + name); }
    Scene* update() override {
        events.push_back("update " + name);
        kit::drawText(0, 0, name.c_str(), 0, 0);
        return next;
    }
    std::string name;
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadFakeAssets();
        events.clear();
        startFramePacer();
    }
};

TEST_F(FrameLoopTest, PacerWaitsForEachFramesDueTimeWithinTheSecond) {
    std::vector<int> due;
    for (int frame = 1; frame <= 60; ++frame) {
        paceFrame();
        due.push_back(kit::milliseconds());
    }
    EXPECT_EQ(due[0], 16);
    EXPECT_EQ(due[1], 33);
    EXPECT_EQ(due[2], 50);
    EXPECT_EQ(due[3], 66);
    EXPECT_EQ(due[59], 1000);
}

TEST_F(FrameLoopTest, LateFrameDoesNotWait) {
    fake::advanceClock(40);
    paceFrame();
    EXPECT_TRUE(fake::waits().empty());
    paceFrame();  // due 33, now 40: still late
    EXPECT_TRUE(fake::waits().empty());
    paceFrame();  // due 50
    ASSERT_EQ(fake::waits().size(), 1u);
    EXPECT_EQ(fake::waits()[0], 10);
}

TEST_F(FrameLoopTest, StallOfSecondsIsMadeUpOneWindowAtATime) {
    fake::setClock(3500);
    int framesWithoutWait = 0;
    while (fake::waits().empty()) {
        paceFrame();
        ++framesWithoutWait;
        ASSERT_LT(framesWithoutWait, 100);
    }
    --framesWithoutWait;  // the last frame waited
    // One frame each for the windows at 1000 and 2000, then the frames of the
    // window at 3000 whose due time is not past the 500 ms already gone there.
    EXPECT_EQ(framesWithoutWait, 2 + 30);
    EXPECT_EQ(framePacer.windowStart, 3000);
    EXPECT_EQ(fake::waits()[0], 516 - 500);
}

// Ten frames at the pace, then three seconds in the pump, standing still for
// a lost focus or stalled by a busy machine, then frames until one waits.
TEST_F(FrameLoopTest, AStallIsMadeUpButAHeldFocusIsNot) {
    struct Case {
        bool focusHeld;
        int framesWithoutWait;
        int firstWait;
    };
    // The stall ends 166 ms into the window at 3000: one frame for each of
    // the windows at 1000 and 2000, then ten due by 166.
    const Case cases[] = {{true, 0, 16}, {false, 2 + 10, 183 - 166}};
    for (const Case& c : cases) {
        fake::reset();
        startFramePacer();
        for (int frame = 0; frame < 10; ++frame) {
            paceFrame();
            kit::pumpEvents();
        }
        if (c.focusHeld) {
            fake::holdFocus(3000);
        } else {
            fake::advanceClock(3000);
        }
        kit::pumpEvents();
        fake::waits().clear();
        int framesWithoutWait = 0;
        for (paceFrame(); fake::waits().empty(); paceFrame()) {
            ++framesWithoutWait;
            ASSERT_LT(framesWithoutWait, 100);
        }
        EXPECT_EQ(framesWithoutWait, c.framesWithoutWait) << (c.focusHeld ? "held" : "stalled");
        EXPECT_EQ(fake::waits()[0], c.firstWait) << (c.focusHeld ? "held" : "stalled");
    }
}

TEST_F(FrameLoopTest, FrameClearsThenUpdatesThenSwitchesBeforePresenting) {
    Scene* current = new ScriptedScene("first");
    Scene* second = new ScriptedScene("second");
    current->next = second;
    fake::clearCalls();

    EXPECT_TRUE(runFrame(current));

    ASSERT_FALSE(fake::draws().empty());
    const fake::DrawCall& clear = fake::draws()[0];
    EXPECT_EQ(clear.kind, fake::Draw::Box);
    EXPECT_EQ(clear.x2, 800);
    EXPECT_EQ(clear.y2, 600);
    EXPECT_EQ(clear.color, kit::color(255, 255, 255));
    EXPECT_EQ(events, (std::vector<std::string>{"update first", "delete first"}));
    EXPECT_EQ(current, second);
    ASSERT_GE(fake::calls().size(), 2u);
    EXPECT_EQ(fake::calls()[0], "present");
    EXPECT_EQ(fake::calls()[1], "wait");

    events.clear();
    EXPECT_TRUE(runFrame(current));
    EXPECT_EQ(events, (std::vector<std::string>{"update second"}));
    delete current;
}

TEST_F(FrameLoopTest, NullScreenEndsTheLoopWithoutPresentOrWait) {
    Scene* current = new ScriptedScene("last");
    current->next = nullptr;
    Scene* before = current;
    fake::clearCalls();

    EXPECT_FALSE(runFrame(current));

    EXPECT_EQ(current, before);
    EXPECT_TRUE(fake::calls().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"update last"}));
    delete current;
}

Scene* makeEndingScene() {
    auto* scene = new ScriptedScene("title");
    scene->next = nullptr;
    return scene;
}

Scene* makeStayingScene() { return new ScriptedScene("title"); }

std::vector<std::string> callsWithout(std::initializer_list<const char*> prefixes) {
    std::vector<std::string> kept;
    for (const std::string& call : fake::calls()) {
        bool dropped = false;
        for (const char* prefix : prefixes) dropped = dropped || call.rfind(prefix, 0) == 0;
        if (!dropped) kept.push_back(call);
    }
    return kept;
}

TEST_F(FrameLoopTest, ProgramStartsLoadsRunsAndShutsDownInOrder) {
    fake::reset();
    fake::setClock(1234);

    EXPECT_EQ(runProgram(makeEndingScene), 0);

    const std::vector<std::string> expected = {"setWindowCaption:ネモリス", "setGraphMode:800x600",
                                               "setWindowIcon:data/image/icon.png", "start",
                                               "setTransparentColor:255,0,255",
                                               // Loading shows its frame at once and presents it again at its end;
                                               // the title's frame ends the program before presenting.
                                               "present", "present", "wait", "pumpEvents", "releaseAllImages",
                                               "releaseAllSounds", "releaseAllFonts", "shutdown"};
    EXPECT_EQ(callsWithout({"load", "createFont", "makeScreenImage"}), expected);
    EXPECT_EQ(events, (std::vector<std::string>{"update title", "delete title"}));
}

TEST_F(FrameLoopTest, ProgramEndsWhenTheWindowIsClosedDuringAWait) {
    fake::reset();
    fake::onWait([] { fake::closeWindow(); });

    EXPECT_EQ(runProgram(makeStayingScene), 0);

    // Closed in Loading's wait: the title was made but never updated.
    EXPECT_EQ(events, (std::vector<std::string>{"delete title"}));
    EXPECT_EQ(fake::calls().back(), "shutdown");
}

TEST_F(FrameLoopTest, KitThatCannotStartEndsWithExitCodeOne) {
    fake::reset();
    fake::failStart();

    EXPECT_EQ(runProgram(makeEndingScene), 1);

    EXPECT_EQ(callsWithout({"set"}).back(), "start");
    EXPECT_TRUE(events.empty());
}

}  // namespace
