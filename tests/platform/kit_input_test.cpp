// Mouse buttons queued in order, one change per call; the mouse position.
#include "kit_fixture.h"

namespace {

void pushButton(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.windowID = SDL_GetWindowID(kit::sdl::screen.window);
    event.button.x = 10;
    event.button.y = 10;
    SDL_PushEvent(&event);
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
    const int expected[] = {kit::kMouseLeft | kit::kMouseRight, kit::kMouseRight,
                            kit::kMouseLeft | kit::kMouseRight, kit::kMouseRight,
                            kit::kMouseRight};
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
