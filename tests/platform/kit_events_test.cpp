// The event pump: the window closed, the focus hold, files dropped on the
// window.
#include <chrono>
#include <thread>

#include "kit_fixture.h"

namespace {

void pushDrop(const char* path) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.windowID = SDL_GetWindowID(kit::sdl::screen.window);
    event.drop.file = SDL_strdup(path);
    SDL_PushEvent(&event);
}

}  // namespace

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

// Minimised, or in the page another tab or app in front: the game stands
// still until the window is in sight again.
TEST_F(KitTest, APumpHeldWhileTheWindowIsOutOfSightReturnsWhenItIsShown) {
    kit::wasHeldForFocus();
    pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    std::thread showing([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    });
    int before = kit::milliseconds();
    EXPECT_TRUE(kit::pumpEvents());
    showing.join();
    EXPECT_GE(kit::milliseconds() - before, 250);
    EXPECT_TRUE(kit::wasHeldForFocus());

    pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    pushQuit();
    EXPECT_FALSE(kit::pumpEvents());
}

TEST_F(KitTest, AWindowOpenedAgainAfterOneWasClosedIsOpen) {
    pushQuit();
    EXPECT_FALSE(kit::pumpEvents());
    kit::shutdown();
    ASSERT_TRUE(kit::start());
    EXPECT_TRUE(kit::pumpEvents());
}

// The game takes a dropped file once: the last of those dropped since, cut
// to the room it gives, ended.
TEST_F(KitTest, AFileDroppedOnTheWindowIsTakenOnce) {
    char path[16];
    EXPECT_FALSE(kit::takeDroppedFile(path, sizeof path));
    pushDrop("first.nrp");
    pushDrop("/games/second.nrp");
    EXPECT_TRUE(kit::pumpEvents());
    ASSERT_TRUE(kit::takeDroppedFile(path, sizeof path));
    EXPECT_STREQ(path, "/games/second.n");
    EXPECT_FALSE(kit::takeDroppedFile(path, sizeof path));
}
