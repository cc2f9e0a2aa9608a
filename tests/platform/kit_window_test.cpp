// Start-up, presenting, the event pump and waiting.
#include "kit_fixture.h"

namespace {

void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    event.window.windowID = SDL_GetWindowID(kit::sdl::screen.window);
    SDL_PushEvent(&event);
}

void pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace

TEST(KitStart, WithoutADisplayTheKitDoesNotStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            std::exit(kit::start() ? 0 : 1);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(KitTest, TheCaptionIsShownInUtf8) {
    kit::setWindowCaption("ネモリス");
    EXPECT_STREQ(SDL_GetWindowTitle(kit::sdl::screen.window), u8"ネモリス");
}

TEST_F(KitTest, AMissingIconKeepsTheDefaultOne) {
    kit::setWindowIcon(file("missing.png").c_str());
    kit::setWindowIcon(writePngFilled("icon.png", 32, 32, 0xFF336699).c_str());
    SUCCEED();
}

TEST_F(KitTest, PresentingKeepsThePictureDrawn) {
    kit::fillBox(0, 0, 800, 600, kit::color(255, 255, 255));
    kit::fillBox(100, 100, 110, 110, kit::color(0, 128, 0));
    kit::present();
    kit::present();
    EXPECT_EQ(kit::sdl::readPixel(105, 105), 0x008000u);
    EXPECT_EQ(kit::sdl::readPixel(95, 105), 0xFFFFFFu);
}

TEST_F(KitTest, ClosingTheWindowEndsThePumpForGood) {
    EXPECT_TRUE(kit::pumpEvents());
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(kit::pumpEvents());
    EXPECT_FALSE(kit::pumpEvents());
}

TEST_F(KitTest, QuittingEndsThePump) {
    pushQuit();
    EXPECT_FALSE(kit::pumpEvents());
}

TEST_F(KitTest, APumpHeldByALostFocusReturnsWhenTheFocusIsBack) {
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(kit::pumpEvents());
}

TEST_F(KitTest, APumpHeldByALostFocusReturnsWhenTheWindowCloses) {
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushQuit();
    EXPECT_FALSE(kit::pumpEvents());
}

TEST_F(KitTest, AWaitEndsEarlyOnceTheWindowIsClosed) {
    int before = kit::milliseconds();
    kit::wait(20);
    EXPECT_GE(kit::milliseconds() - before, 20);

    pushQuit();
    before = kit::milliseconds();
    kit::wait(5000);
    EXPECT_LT(kit::milliseconds() - before, 2500);
}

TEST_F(KitTest, TheKitStartsAgainAfterAShutdown) {
    kit::shutdown();
    ASSERT_TRUE(kit::start());
    EXPECT_TRUE(kit::pumpEvents());
    kit::fillBox(0, 0, 1, 1, kit::color(1, 2, 3));
    EXPECT_EQ(kit::sdl::readPixel(0, 0), 0x010203u);
}
