// Start-up, presenting and waiting.
#include "kit_fixture.h"

namespace {

// The picture, white with a red top-left pixel, a green bottom-right one and
// a blue one at (100, 100).
void drawMarkedPicture() {
    // The white fill comes first because it covers the whole picture and would wipe out the marks.
    // The right and bottom edges of fillBox are exclusive: 799, 599 to 800, 600 paints the single
    // pixel (799, 599).
    kit::fillBox(0, 0, 800, 600, kit::color(255, 255, 255));
    kit::fillBox(0, 0, 1, 1, kit::color(255, 0, 0));
    kit::fillBox(799, 599, 800, 600, kit::color(0, 255, 0));
    kit::fillBox(100, 100, 101, 101, kit::color(0, 0, 255));
}

}  // namespace

// The statement runs in a child process, so the unset variables and the exit never reach the other
// tests. The "threadsafe" style runs the test program afresh for that child instead of carrying on
// from a bare fork. Exit code 1 means start() returned false, and the pattern is matched against
// what the child wrote to stderr.
TEST(KitStart, WithoutADisplayTheKitSaysSoAndDoesNotStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            std::exit(kit::start() ? 0 : 1);
        },
        ::testing::ExitedWithCode(1), "nemoris: no display .*DISPLAY unset.*desktop session or set DISPLAY");
}

// The plain literal is in the compiler's execution character set, while the u8 one is UTF-8
// whatever that set is. SDL keeps titles in UTF-8, so the caption has to arrive there converted.
TEST_F(KitTest, TheCaptionIsShownInUtf8) {
    kit::setWindowCaption("ネモリス");
    EXPECT_STREQ(SDL_GetWindowTitle(kit::sdl::screen.window), u8"ネモリス");
}

// SDL 2 has no call to read a window's icon back, so the test passes when neither call crashes.
// The good file comes second to show that an icon can still be set after a failed one.
TEST_F(KitTest, AMissingIconKeepsTheDefaultOne) {
    kit::setWindowIcon(file("missing.png").c_str());
    kit::setWindowIcon(writePngFilled("icon.png", 32, 32, 0xFF336699).c_str());
    SUCCEED();
}

// Presenting twice without drawing in between shows that the picture survives a present. The box
// covers x 100 to 109, so (105, 105) is inside it and (95, 105) is still background. Green 128
// reads back as 0x80.
TEST_F(KitTest, PresentingKeepsThePictureDrawn) {
    kit::fillBox(0, 0, 800, 600, kit::color(255, 255, 255));
    kit::fillBox(100, 100, 110, 110, kit::color(0, 128, 0));
    kit::present();
    kit::present();
    EXPECT_EQ(kit::sdl::readPixel(105, 105), 0x008000u);
    EXPECT_EQ(kit::sdl::readPixel(95, 105), 0xFFFFFFu);
}

// The first wait sets the lower bound: with no quit pending, 20 ms really pass.
TEST_F(KitTest, AWaitEndsEarlyOnceTheWindowIsClosed) {
    int before = kit::milliseconds();
    kit::wait(20);
    EXPECT_GE(kit::milliseconds() - before, 20);

    // The quit must be queued before the wait, since wait blocks this thread. The limit of 2500 is
    // half the time asked for, which leaves a slow machine plenty of room.
    pushQuit();
    before = kit::milliseconds();
    kit::wait(5000);
    EXPECT_LT(kit::milliseconds() - before, 2500);
}

// A true pumpEvents shows that no quit is left over from the first run. The drawn pixel shows that
// the picture is usable again; color(1, 2, 3) reads back with red in the highest byte, 0x010203.
TEST_F(KitTest, TheKitStartsAgainAfterAShutdown) {
    kit::shutdown();
    ASSERT_TRUE(kit::start());
    EXPECT_TRUE(kit::pumpEvents());
    kit::fillBox(0, 0, 1, 1, kit::color(1, 2, 3));
    EXPECT_EQ(kit::sdl::readPixel(0, 0), 0x010203u);
}

// Asking for 100 x 100 must give 400 x 300, half of 800 x 600 each way, so the minimum size holds
// against a resize made by the program too.
TEST_F(KitTest, TheWindowOpensAtThePicturesSizeAndMayBeResizedDownToHalf) {
    Uint32 flags = SDL_GetWindowFlags(kit::sdl::screen.window);
    EXPECT_NE(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_NE(flags & SDL_WINDOW_ALLOW_HIGHDPI, 0u);
    EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(kit::sdl::screen.window, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    resizeWindow(100, 100);
    SDL_GetWindowSize(kit::sdl::screen.window, &width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
}

// The offscreen desktop is 1024 x 768: a 400 x 300 picture fits twice.
TEST_F(KitTest, GdkScaleEnlargesTheOpeningWindowAsFarAsItFits) {
    // A null setting leaves GDK_SCALE unset, which is a different case from the empty string.
    struct Case {
        const char* setting;
        int width;
        int height;
    };
    // At 3 the window would be 1200 x 900, more than the desktop holds, so it falls back to twice
    // the size. "2x", "-2" and the empty string are not usable factors and count as 1.
    const Case cases[] = {{nullptr, 400, 300}, {"1", 400, 300},  {"2", 800, 600}, {"3", 800, 600},
                          {"2x", 400, 300},    {"-2", 400, 300}, {"", 400, 300}};
    for (const Case& c : cases) {
        // The fixture's kit is still running, and the variable and the picture size have to be set
        // before the next start.
        kit::shutdown();
        if (c.setting != nullptr) setenv("GDK_SCALE", c.setting, 1);
        kit::setGraphMode(400, 300);
        bool started = kit::start();
        // Both settings are put back before the assertion, because a failed ASSERT_TRUE leaves the
        // test at once and would pass them on to later tests.
        unsetenv("GDK_SCALE");
        kit::setGraphMode(800, 600);
        ASSERT_TRUE(started);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(kit::sdl::screen.window, &width, &height);
        EXPECT_EQ(width, c.width) << (c.setting ? c.setting : "unset");
        EXPECT_EQ(height, c.height) << (c.setting ? c.setting : "unset");
    }
}

// What present() shows: the picture, pixel for pixel, in a window of its size.
TEST_F(KitTest, TheWindowShowsThePicturePresented) {
    // At this size the scale is 1 and there are no bars, so window and picture coordinates are the
    // same.
    drawMarkedPicture();
    kit::present();
    EXPECT_EQ(kit::sdl::readWindowPixel(0, 0), 0xFF0000u);
    EXPECT_EQ(kit::sdl::readWindowPixel(1, 1), 0xFFFFFFu);
    EXPECT_EQ(kit::sdl::readWindowPixel(100, 100), 0x0000FFu);
    EXPECT_EQ(kit::sdl::readWindowPixel(799, 599), 0x00FF00u);
}

// The marked picture seen in windows of several sizes.
TEST_F(KitTest, ThePictureIsScaledIntoTheWindowBetweenBlackBars) {
    constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
    drawMarkedPicture();
    struct Seen {
        int x;
        int y;
        std::uint32_t colour;
    };
    struct Case {
        int width;
        int height;
        std::vector<Seen> pixels;
    };
    // The scale is the smaller of width / 800 and height / 600, and what is left over is split
    // evenly into two bars. For 2600 x 1800 the scale is 3, the picture is 2400 wide and each bar
    // is 100. The blue pixel at (100, 100) then starts at 100 + 300 = 400 across and 300 down.
    const Case cases[] = {
        // Each game pixel a sharp 2 x 2 square, its neighbours untouched.
        {1600,
         1200,
         {{0, 0, kRed},
          {1, 1, kRed},
          {2, 2, kWhite},
          {199, 199, kWhite},
          {200, 200, kBlue},
          {201, 201, kBlue},
          {202, 201, kWhite},
          {1597, 1197, kWhite},
          {1598, 1198, kGreen},
          {1599, 1199, kGreen}}},
        // Too wide: bars left and right.
        {1400,
         600,
         {{0, 300, kBlack},
          {299, 0, kBlack},
          {300, 0, kRed},
          {400, 100, kBlue},
          {1099, 599, kGreen},
          {1100, 599, kBlack},
          {1399, 300, kBlack}}},
        // Too tall: bars above and below.
        {800, 900, {{400, 149, kBlack}, {0, 150, kRed}, {100, 250, kBlue}, {799, 749, kGreen}, {400, 750, kBlack}}},
        // Three times the picture in a wider window.
        {2600,
         1800,
         {{99, 0, kBlack},
          {100, 0, kRed},
          {102, 2, kRed},
          {103, 3, kWhite},
          {400, 300, kBlue},
          {402, 302, kBlue},
          {2499, 1799, kGreen},
          {2500, 900, kBlack}}},
    };
    // The picture is drawn once, before the loop, so what is seen at each size comes from the same
    // pixels.
    for (const Case& c : cases) {
        resizeWindow(c.width, c.height);
        for (const Seen& seen : c.pixels) {
            EXPECT_EQ(kit::sdl::readWindowPixel(seen.x, seen.y), seen.colour)
                << c.width << " x " << c.height << " at (" << seen.x << ", " << seen.y << ")";
        }
    }
}

// 1000 x 750 is a scale of 1.25, where whole-pixel copying would make some columns twice as wide
// as others. The edge at picture x 400 lands at 400 * 1.25 = 500.
TEST_F(KitTest, AtInBetweenSizesThePictureIsSmoothedNotUneven) {
    kit::fillBox(0, 0, 400, 600, kit::color(0, 0, 0));
    kit::fillBox(400, 0, 800, 600, kit::color(255, 255, 255));
    resizeWindow(1000, 750);
    EXPECT_EQ(kit::sdl::readWindowPixel(0, 0), 0x000000u);
    EXPECT_EQ(kit::sdl::readWindowPixel(999, 749), 0xFFFFFFu);
    // The edge between the halves falls at 500 and blends into grey there.
    bool grey = false;
    // One blended pixel within four of the edge is enough, so the exact filter does not matter.
    // Black, white and the greys between have equal channels, which is why blue alone is read; the
    // limits shut out near-black and near-white.
    for (int x = 496; x < 504; ++x) {
        std::uint32_t blue = kit::sdl::readWindowPixel(x, 300) & 0xFFu;
        grey = grey || (blue > 0x10 && blue < 0xF0);
    }
    EXPECT_TRUE(grey);
}

// Drawing coordinates stay those of the 800 x 600 picture. At twice the size, picture pixel (10,
// 10) covers window pixels 20 and 21 each way, so (21, 21) is its last and (22, 22) already
// belongs to its neighbour. Back at 800 x 600 it is seen at (10, 10) again.
TEST_F(KitTest, DrawingAfterAResizeStillLandsInThePicture) {
    resizeWindow(1600, 1200);
    kit::fillBox(0, 0, 800, 600, kit::color(0, 0, 255));
    kit::fillBox(10, 10, 11, 11, kit::color(255, 255, 0));
    kit::present();
    EXPECT_EQ(kit::sdl::readPixel(10, 10), 0xFFFF00u);
    EXPECT_EQ(kit::sdl::readWindowPixel(21, 21), 0xFFFF00u);
    EXPECT_EQ(kit::sdl::readWindowPixel(22, 22), 0x0000FFu);
    resizeWindow(800, 600);
    EXPECT_EQ(kit::sdl::readWindowPixel(10, 10), 0xFFFF00u);
}
