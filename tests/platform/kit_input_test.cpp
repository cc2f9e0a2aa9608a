// Mouse buttons queued in order, one change per call; the mouse position in
// game pixels, in any window size, and where a click happened; key taps.
#include "kit_fixture.h"

namespace {

// A press or release at a place in the window, in window points.
void pushButton(Uint8 button, bool down, int x = 10, int y = 10) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.windowID = SDL_GetWindowID(kit::sdl::screen.window);
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// A finger on the touch screen, its place a share of the window's size.
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.windowID = SDL_GetWindowID(kit::sdl::screen.window);
    SDL_PushEvent(&event);
}

void expectMouseAt(int x, int y) {
    kit::Point mouse = kit::mousePosition();
    EXPECT_EQ(mouse.x, x);
    EXPECT_EQ(mouse.y, y);
}

}  // namespace

TEST_F(KitTest, ATapQuickerThanAFrameIsDownInOneCallAndUpInTheNext) {
    pushButton(SDL_BUTTON_LEFT, true);
    pushButton(SDL_BUTTON_LEFT, false);
    ASSERT_TRUE(kit::pumpEvents());
    EXPECT_EQ(kit::mouseButtons(), kit::kMouseLeft);
    EXPECT_EQ(kit::mouseButtons(), 0);
    EXPECT_EQ(kit::mouseButtons(), 0);
}

TEST_F(KitTest, AHeldButtonStaysDownUntilItsRelease) {
    pushButton(SDL_BUTTON_RIGHT, true);
    kit::pumpEvents();
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(kit::mouseButtons(), kit::kMouseRight);
    pushButton(SDL_BUTTON_RIGHT, false);
    kit::pumpEvents();
    EXPECT_EQ(kit::mouseButtons(), 0);
}

TEST_F(KitTest, EachButtonKeepsItsOwnOrder) {
    // Left tapped twice and right pressed, all between two frames.
    pushButton(SDL_BUTTON_LEFT, true);
    pushButton(SDL_BUTTON_RIGHT, true);
    pushButton(SDL_BUTTON_LEFT, false);
    pushButton(SDL_BUTTON_LEFT, true);
    pushButton(SDL_BUTTON_LEFT, false);
    kit::pumpEvents();
    const int expected[] = {kit::kMouseLeft | kit::kMouseRight, kit::kMouseRight, kit::kMouseLeft | kit::kMouseRight,
                            kit::kMouseRight, kit::kMouseRight};
    for (int call = 0; call < 5; ++call) EXPECT_EQ(kit::mouseButtons(), expected[call]) << call;
}

TEST_F(KitTest, ChangesFromSeveralPumpsQueueUp) {
    pushButton(SDL_BUTTON_LEFT, true);
    kit::pumpEvents();
    pushButton(SDL_BUTTON_LEFT, false);
    kit::wait(2);
    EXPECT_EQ(kit::mouseButtons(), kit::kMouseLeft);
    EXPECT_EQ(kit::mouseButtons(), 0);
}

TEST_F(KitTest, AFloodOfClicksEndsInTheLastState) {
    for (int click = 0; click < 100; ++click) {
        pushButton(SDL_BUTTON_LEFT, true);
        pushButton(SDL_BUTTON_LEFT, false);
    }
    pushButton(SDL_BUTTON_LEFT, true);
    kit::pumpEvents();
    int last = 0;
    for (int call = 0; call < 300; ++call) last = kit::mouseButtons();
    EXPECT_EQ(last, kit::kMouseLeft);
}

TEST_F(KitTest, TheMousePositionIsInGamePixels) {
    SDL_WarpMouseInWindow(kit::sdl::screen.window, 123, 456);
    kit::pumpEvents();
    kit::Point mouse = kit::mousePosition();
    EXPECT_EQ(mouse.x, 123);
    EXPECT_EQ(mouse.y, 456);
}

// Window points to game pixels: the game pixel shown under the pointer, and
// beyond the picture's edges in the bars or outside the window.
TEST_F(KitTest, TheMouseIsInGamePixelsWhateverTheWindowSize) {
    struct Case {
        int windowWidth;
        int windowHeight;
        kit::Point at;
        kit::Point game;
    };
    const Case cases[] = {
        {800, 600, {0, 0}, {0, 0}},
        {800, 600, {799, 599}, {799, 599}},
        {800, 600, {-5, 700}, {-5, 700}},
        {1600, 1200, {0, 0}, {0, 0}},
        {1600, 1200, {1, 1}, {0, 0}},
        {1600, 1200, {801, 881}, {400, 440}},
        {1600, 1200, {1599, 1199}, {799, 599}},
        {1400, 600, {0, 300}, {-300, 300}},
        {1400, 600, {299, 0}, {-1, 0}},
        {1400, 600, {300, 0}, {0, 0}},
        {1400, 600, {1099, 599}, {799, 599}},
        {1400, 600, {1100, 10}, {800, 10}},
        {1400, 600, {1399, 10}, {1099, 10}},
        {800, 900, {400, 149}, {400, -1}},
        {800, 900, {400, 150}, {400, 0}},
        {800, 900, {400, 750}, {400, 600}},
        {1000, 750, {500, 550}, {400, 440}},
        {1000, 750, {999, 749}, {799, 599}},
    };
    for (const Case& c : cases) {
        resizeWindow(c.windowWidth, c.windowHeight);
        pushMotion(c.at.x, c.at.y);
        kit::pumpEvents();
        kit::Point mouse = kit::mousePosition();
        EXPECT_EQ(mouse.x, c.game.x) << c.windowWidth << " x " << c.windowHeight << " at " << c.at.x << ", " << c.at.y;
        EXPECT_EQ(mouse.y, c.game.y) << c.windowWidth << " x " << c.windowHeight << " at " << c.at.x << ", " << c.at.y;
    }
}

// A slow frame: the player clicks "終了" (game 400, 440) in a window twice the
// picture's size and is already away at game (50, 50) when the game looks.
TEST_F(KitTest, AQuickClickLandsWhereItHappenedNotWhereThePointerWent) {
    resizeWindow(1600, 1200);
    pushMotion(801, 881);
    pushButton(SDL_BUTTON_LEFT, true, 801, 881);
    pushButton(SDL_BUTTON_LEFT, false, 801, 881);
    pushMotion(100, 100);
    kit::pumpEvents();

    EXPECT_EQ(kit::mouseButtons(), kit::kMouseLeft);
    expectMouseAt(400, 440);
    expectMouseAt(400, 440);
    EXPECT_EQ(kit::mouseButtons(), 0);
    expectMouseAt(400, 440);
    EXPECT_EQ(kit::mouseButtons(), 0);
    expectMouseAt(50, 50);
}

TEST_F(KitTest, BetweenAPressAndItsReleaseTheMouseIsLive) {
    pushButton(SDL_BUTTON_LEFT, true, 100, 200);
    pushMotion(150, 250);
    kit::pumpEvents();
    EXPECT_EQ(kit::mouseButtons(), kit::kMouseLeft);
    expectMouseAt(100, 200);
    EXPECT_EQ(kit::mouseButtons(), kit::kMouseLeft);
    expectMouseAt(150, 250);

    pushMotion(300, 310);
    kit::pumpEvents();
    expectMouseAt(300, 310);
    pushButton(SDL_BUTTON_LEFT, false, 320, 330);
    pushMotion(500, 500);
    kit::pumpEvents();
    EXPECT_EQ(kit::mouseButtons(), 0);
    expectMouseAt(320, 330);
    EXPECT_EQ(kit::mouseButtons(), 0);
    expectMouseAt(500, 500);
}

TEST_F(KitTest, WhenBothButtonsChangeInOneFrameTheLaterChangeGivesThePlace) {
    pushButton(SDL_BUTTON_LEFT, true, 100, 100);
    pushButton(SDL_BUTTON_RIGHT, true, 200, 200);
    pushButton(SDL_BUTTON_LEFT, false, 300, 300);
    kit::pumpEvents();
    EXPECT_EQ(kit::mouseButtons(), kit::kMouseLeft | kit::kMouseRight);
    expectMouseAt(200, 200);
    EXPECT_EQ(kit::mouseButtons(), kit::kMouseRight);
    expectMouseAt(300, 300);
}

TEST_F(KitTest, AKeyTapQuickerThanAFrameIsDownInOneReadAndUpInTheNext) {
    pushKeyTap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(kit::pumpEvents());
    std::uint8_t keys[256];
    kit::readKeyboard(keys);
    EXPECT_EQ(keys[kit::kKeyEscape], 1);
    EXPECT_EQ(keys[kit::kKeyM], 0);
    kit::readKeyboard(keys);
    EXPECT_EQ(keys[kit::kKeyEscape], 0);
}

// A tap on "終了" (game 400, 440) in a window twice the picture's size: the
// game sees the finger arrive with no button down (the entry lights), then
// the press and the release where the finger was.
TEST_F(KitTest, AFingersTapShowsItsPlaceThenPressesAndReleasesThere) {
    resizeWindow(1600, 1200);
    pushFinger(SDL_FINGERDOWN, 7, 801.0f / 1600, 881.0f / 1200);
    pushFinger(SDL_FINGERUP, 7, 801.0f / 1600, 881.0f / 1200);
    kit::pumpEvents();

    const int expected[] = {0, kit::kMouseLeft, 0, 0};
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(kit::mouseButtons(), expected[frame]) << frame;
        expectMouseAt(400, 440);
    }
}

// The bow follows the finger that draws it; a second finger put down, moved
// and lifted beside it neither shoots nor turns the bow.
TEST_F(KitTest, TheFirstFingerIsTheButtonAndOthersChangeNothing) {
    pushFinger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
    kit::pumpEvents();
    EXPECT_EQ(kit::mouseButtons(), 0);
    EXPECT_EQ(kit::mouseButtons(), kit::kMouseLeft);
    expectMouseAt(200, 300);

    pushFinger(SDL_FINGERMOTION, 1, 0.5f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 2, 0.75f, 0.75f);
    pushFinger(SDL_FINGERMOTION, 2, 0.9f, 0.9f);
    pushFinger(SDL_FINGERUP, 2, 0.9f, 0.9f);
    kit::pumpEvents();
    EXPECT_EQ(kit::mouseButtons(), kit::kMouseLeft);
    expectMouseAt(400, 150);

    pushFinger(SDL_FINGERUP, 1, 0.5f, 0.25f);
    kit::pumpEvents();
    EXPECT_EQ(kit::mouseButtons(), 0);
    expectMouseAt(400, 150);

    // Lifted, the first finger leaves the button to the next one down.
    pushFinger(SDL_FINGERDOWN, 2, 0.125f, 0.5f);
    kit::pumpEvents();
    EXPECT_EQ(kit::mouseButtons(), 0);
    EXPECT_EQ(kit::mouseButtons(), kit::kMouseLeft);
    expectMouseAt(100, 300);
}
