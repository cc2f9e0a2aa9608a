// Boxes, lines, blending and images, read back from the game picture.
#include "kit_fixture.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

// Colours here are as readPixel returns them, 0xRRGGBB without alpha. The pixels handed to
// writePng carry alpha in their top byte, 0xAARRGGBB, so the same opaque red is written there as
// 0xFFFF0000.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kMagenta = 0xFF00FF;
// Half of pi: the kit's turned draws take radians, while the SDL call used as a yardstick further
// down takes degrees.
constexpr double kQuarterTurn = 1.5707963267948966;

// Gives a test a known background over the whole 800 x 600 picture. The fill is weighed like any
// other box, so blending must be off when this is called, or the earlier picture would show
// through.
void clearWhite() { kit::fillBox(0, 0, 800, 600, kit::color(255, 255, 255)); }

// Searches the 4 x 4 pixels from (x - 2, y - 2) to (x + 1, y + 1). A 2 x 2 block centred on the
// corner point (x, y) covers x - 1 to x and y - 1 to y, so the search allows one pixel of drift on
// each side.
bool anyPixelNear(int x, int y, std::uint32_t colour) {
    for (int dy = -2; dy <= 1; ++dy) {
        for (int dx = -2; dx <= 1; ++dx) {
            if (kit::sdl::readPixel(x + dx, y + dy) == colour) return true;
        }
    }
    return false;
}

// Takes one channel out of 0xRRGGBB: shift 16 is red, 8 green, 0 blue. The result is a signed int
// so that two channels can be subtracted without wrapping; channel(0x7F0080, 16) is 127.
int channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFFu); }

// Copies the picture as it stands now into a new surface, which later draws of the kit do not
// change. The caller owns the surface and must free it with SDL_FreeSurface.
SDL_Surface* readPicture() {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
    SDL_RenderReadPixels(kit::sdl::screen.renderer, nullptr, SDL_PIXELFORMAT_RGB888, picture->pixels, picture->pitch);
    return picture;
}

// The pitch counts bytes, so the row is found on a byte pointer before the cast to 32-bit pixels.
// The mask drops the top byte, which carries no colour in RGB888. The surface must have 32 bits
// per pixel, and x and y must lie inside it: nothing here checks them.
std::uint32_t pixelOf(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

}  // namespace

TEST_F(KitTest, FilledBoxLeavesOutItsRightAndBottomEdges) {
    clearWhite();
    // The box runs from 10 up to but not including 30 across, and from 20 up to 25 down, so its
    // last pixel is (29, 24). The probes stand on both sides of each edge.
    kit::fillBox(10, 20, 30, 25, kit::color(255, 0, 0));
    EXPECT_EQ(kit::sdl::readPixel(10, 20), kRed);
    EXPECT_EQ(kit::sdl::readPixel(29, 24), kRed);
    EXPECT_EQ(kit::sdl::readPixel(30, 24), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(29, 25), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(9, 20), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(10, 19), kWhite);
}

TEST_F(KitTest, BoxesReachingFarOutsideThePictureStillFillIt) {
    clearWhite();
    // Each corner fits an int but the width does not: 2000000000 - (-2000000000) is 4000000000.
    // The box therefore has to be clipped to the picture before its size is worked out in 32 bits.
    kit::fillBox(-2000000000, -2000000000, 2000000000, 2000000000, kit::color(0, 0, 255));
    EXPECT_EQ(kit::sdl::readPixel(0, 0), kBlue);
    EXPECT_EQ(kit::sdl::readPixel(799, 599), kBlue);
}

TEST_F(KitTest, TheTransparentColourIsLeftOutOnlyByTransparentDraws) {
    // The three pixels are opaque magenta, opaque blue and a red whose alpha is 0. Row 100 gets
    // the draw with transparency, row 101 the one without, so only the magenta pixel should differ
    // between them.
    std::string path = writePng("keyed.png", 3, 1, {0xFFFF00FF, 0xFF0000FF, 0x00FF0000});
    int image = kit::loadImage(path.c_str());
    ASSERT_GE(image, 0);
    clearWhite();
    kit::drawImage(100, 100, image, true);
    kit::drawImage(100, 101, image, false);
    EXPECT_EQ(kit::sdl::readPixel(100, 100), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(101, 100), kBlue);
    EXPECT_EQ(kit::sdl::readPixel(100, 101), kMagenta);
    EXPECT_EQ(kit::sdl::readPixel(101, 101), kBlue);
    // The alpha channel counts in both kinds of draw.
    EXPECT_EQ(kit::sdl::readPixel(102, 100), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(102, 101), kWhite);
}

TEST_F(KitTest, APositiveAngleTurnsClockwiseOnScreen) {
    // A bar pointing right from its left end.
    std::string path = writePngFilled("bar.png", 40, 3, 0xFFFF0000);
    int bar = kit::loadImage(path.c_str());
    ASSERT_GE(bar, 0);
    clearWhite();
    // The image point (0, 1) is the middle of the bar's left end, so the bar swings about (200,
    // 200) like a clock hand 40 pixels long. The probes 30 pixels away are well inside its reach.
    kit::drawImageTurnedAbout(200, 200, 0, 1, 1.0, kQuarterTurn, bar, true);
    EXPECT_EQ(kit::sdl::readPixel(200, 230), kRed) << "a quarter turn clockwise points down";
    EXPECT_EQ(kit::sdl::readPixel(200, 170), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(230, 200), kWhite);

    clearWhite();
    kit::drawImageTurnedAbout(200, 200, 0, 1, 1.0, -kQuarterTurn, bar, true);
    EXPECT_EQ(kit::sdl::readPixel(200, 170), kRed) << "a negative angle turns counter-clockwise";
    EXPECT_EQ(kit::sdl::readPixel(200, 230), kWhite);
}

TEST_F(KitTest, TurnedDrawsShowTheImageTheirHandleHoldsNow) {
    std::string red = writePngFilled("red.png", 40, 3, 0xFFFF0000);
    int bar = kit::loadImage(red.c_str());
    ASSERT_GE(bar, 0);
    clearWhite();
    kit::drawImageTurnedAbout(200, 200, 0, 1, 1.0, kQuarterTurn, bar, true);
    // The same image at the same angle and scale, only elsewhere: a turned picture kept from the
    // first draw must serve the second as well as a fresh one.
    kit::drawImageTurnedAbout(300, 200, 0, 1, 1.0, kQuarterTurn, bar, true);
    EXPECT_EQ(kit::sdl::readPixel(200, 230), kRed);
    EXPECT_EQ(kit::sdl::readPixel(300, 230), kRed) << "the second draw of the same turn";

    // New images may take the old handles: they must not show the old turns.
    kit::releaseAllImages();
    int translucent = kit::loadImage(writePngFilled("translucent.png", 40, 3, 0x80000000).c_str());
    // The rest of the test means something only if the new image took the old handle; with another
    // handle, a leftover turn of the red bar could not be picked up by mistake.
    ASSERT_EQ(translucent, bar);
    clearWhite();
    kit::drawImageTurnedAbout(200, 200, 0, 1, 1.0, kQuarterTurn, translucent, true);
    // Black with alpha 128 over white leaves 255 * 127 / 255 = 127 in every channel. The old
    // opaque red bar would give 255 in red and 0 in green, so the two checks together rule it out.
    EXPECT_NEAR(channel(kit::sdl::readPixel(200, 230), 16), 127, 2) << "turned, it keeps its own alpha";
    EXPECT_NEAR(channel(kit::sdl::readPixel(200, 230), 8), 127, 2);
}

TEST_F(KitTest, TheGivenImagePointLandsOnTheScreenPoint) {
    // Red 20 x 10 with a green 2 x 2 block whose centre is the image point (15, 3).
    std::vector<std::uint32_t> pixels(200, 0xFFFF0000);
    // Indexes are row * 20 + column: rows 2 and 3, columns 14 and 15. These four pixels share the
    // corner (15, 3), which is the point handed to the draw.
    for (int index : {2 * 20 + 14, 2 * 20 + 15, 3 * 20 + 14, 3 * 20 + 15}) pixels[index] = 0xFF00FF00;
    int image = kit::loadImage(writePng("marked.png", 20, 10, pixels).c_str());
    ASSERT_GE(image, 0);
    struct Case {
        double scale;
        double radians;
    };
    for (Case c : {Case{1.0, 0.0}, Case{1.0, 2.0}, Case{3.0, 0.0}, Case{3.0, -1.0}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", angle " << c.radians);
        clearWhite();
        kit::drawImageTurnedAbout(400, 300, 15, 3, c.scale, c.radians, image, true);
        // The block stays around the point, wherever the turn takes the rest;
        // SDL's software turn may land a pixel off.
        EXPECT_TRUE(anyPixelNear(400, 300, kGreen));
    }
    clearWhite();
    kit::drawImageTurnedAbout(400, 300, 15, 3, 1.0, 0.0, image, true);
    // Without a turn the left edge is 400 - 15 = 385 and the top 300 - 3 = 297. The last pixel is
    // then 385 + 19 = 404 across and 297 + 9 = 306 down.
    EXPECT_EQ(kit::sdl::readPixel(385, 297), kRed) << "the top-left corner";
    EXPECT_EQ(kit::sdl::readPixel(384, 297), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(404, 306), kRed) << "the bottom-right corner";
    EXPECT_EQ(kit::sdl::readPixel(405, 306), kWhite);
}

TEST_F(KitTest, ATurnedImageIsScaledAboutItsCentre) {
    int image = kit::loadImage(writePngFilled("block.png", 20, 10, 0xFF0000FF).c_str());
    ASSERT_GE(image, 0);
    clearWhite();
    // At scale 2 the 20 x 10 image becomes 40 x 20 around (300, 300): columns 280 to 319 and rows
    // 290 to 309. The white probes lie one pixel beyond each side.
    kit::drawImageTurned(300, 300, 2.0, 0.0, image, true);
    EXPECT_EQ(kit::sdl::readPixel(280, 290), kBlue);
    EXPECT_EQ(kit::sdl::readPixel(319, 309), kBlue);
    EXPECT_EQ(kit::sdl::readPixel(279, 300), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(320, 300), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(300, 289), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(300, 310), kWhite);

    clearWhite();
    // After a quarter turn the block is 10 wide and 20 high, so 8 pixels below the centre is
    // inside it and 8 pixels to the right is outside. Unturned, the two answers would be swapped.
    kit::drawImageTurned(300, 300, 1.0, kQuarterTurn, image, true);
    EXPECT_EQ(kit::sdl::readPixel(300, 308), kBlue) << "standing upright after a quarter turn";
    EXPECT_EQ(kit::sdl::readPixel(308, 300), kWhite);
}

TEST_F(KitTest, BlendingWeighsBoxesLinesAndImages) {
    int image = kit::loadImage(writePngFilled("black.png", 10, 10, 0xFF000000).c_str());
    ASSERT_GE(image, 0);
    clearWhite();
    // The weight stays in force until the next setBlend, so this one call covers the box, the line
    // and the image that follow.
    kit::setBlend(kit::Blend::Alpha, 128);
    kit::fillBox(0, 0, 10, 10, kit::color(0, 0, 0));
    kit::drawLine(0, 20, 10, 20, kit::color(0, 0, 0), 1);
    kit::drawImage(0, 30, image, true);
    kit::setBlend(kit::Blend::Off, 0);
    // Drawn with blending off again: if the weight were still in force, this box would come out
    // mid-grey instead of black.
    kit::fillBox(20, 0, 30, 10, kit::color(0, 0, 0));
    // White weighed by 127/255 against black weighed by 128/255.
    for (auto [x, y] : {std::pair{5, 5}, std::pair{5, 20}, std::pair{5, 35}}) {
        SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
        EXPECT_NEAR(channel(kit::sdl::readPixel(x, y), 8), 127, 2);
    }
    EXPECT_EQ(kit::sdl::readPixel(25, 5), 0x000000u) << "blending off draws solid again";
}

TEST_F(KitTest, TranslucentBoxesWeighWhatWasDrawnBeforeAndLieUnderWhatComesAfter) {
    int black = kit::loadImage(writePngFilled("black.png", 10, 10, 0xFF000000).c_str());
    ASSERT_GE(black, 0);
    clearWhite();
    kit::drawImage(0, 0, black, true);
    kit::setBlend(kit::Blend::Alpha, 64);
    // The box is cut at the picture's edge and covers 0 to 19 both ways. It lies over the black
    // image up to 9 and over bare white from 10 on, while (25, 25) stays outside.
    kit::fillBox(-5, -5, 20, 20, kit::color(255, 0, 0));
    kit::setBlend(kit::Blend::Off, 0);
    kit::fillBox(0, 0, 2, 2, kit::color(0, 0, 255));
    struct Case {
        int x;
        int y;
        // Expected values by place: over black, red is 255 * 64 / 255 = 64 and green 0; over
        // white, red stays 255 and green falls to 255 * 191 / 255 = 191; outside the box both stay
        // 255.
        int red;
        int green;
    };
    // Red weighed by 64/255 against black, and against white.
    for (const Case& c : {Case{5, 5, 64, 0}, Case{15, 15, 255, 191}, Case{25, 25, 255, 255}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
        EXPECT_NEAR(channel(kit::sdl::readPixel(c.x, c.y), 16), c.red, 1);
        EXPECT_NEAR(channel(kit::sdl::readPixel(c.x, c.y), 8), c.green, 1);
    }
    EXPECT_EQ(kit::sdl::readPixel(1, 1), kBlue) << "drawn after the box, on top of it";
}

TEST_F(KitTest, AnImagesOwnAlphaWeighsItWhetherOrNotBlendingIsOn) {
    int opaque = kit::loadImage(writePngFilled("opaque.png", 10, 10, 0xFF000000).c_str());
    int translucent = kit::loadImage(writePngFilled("translucent.png", 10, 10, 0x80000000).c_str());
    ASSERT_GE(opaque, 0);
    ASSERT_GE(translucent, 0);
    clearWhite();
    kit::drawImage(0, 0, opaque, true);
    kit::drawImage(20, 0, translucent, true);
    // The flag decides only about the transparent colour. Alpha 128 must weigh the picture the
    // same with it and without it: black over white gives 255 * 127 / 255 = 127.
    kit::drawImage(40, 0, translucent, false);
    EXPECT_EQ(kit::sdl::readPixel(5, 5), 0x000000u);
    EXPECT_NEAR(channel(kit::sdl::readPixel(25, 5), 8), 127, 2);
    EXPECT_NEAR(channel(kit::sdl::readPixel(45, 5), 8), 127, 2);
}

TEST_F(KitTest, LinesHaveTheirThickness) {
    clearWhite();
    kit::drawLine(100, 100, 200, 100, kit::color(0, 0, 0), 1);
    // Five pixels centred on y 200 are rows 198 to 202. The white probes at 196 and 204 leave rows
    // 197 and 203 unchecked, so the edge may be off by a pixel there.
    kit::drawLine(100, 200, 200, 200, kit::color(0, 0, 0), 5);
    EXPECT_EQ(kit::sdl::readPixel(150, 100), 0x000000u);
    EXPECT_EQ(kit::sdl::readPixel(150, 101), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(150, 99), kWhite);
    for (int y = 198; y <= 202; ++y) EXPECT_EQ(kit::sdl::readPixel(150, y), 0x000000u) << y;
    EXPECT_EQ(kit::sdl::readPixel(150, 196), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(150, 204), kWhite);
}

TEST_F(KitTest, AWholeImageKeepsItsOwnSize) {
    // Both sides are odd, so a size rounded to an even number or a power of two would show.
    int image = kit::loadImage(writePngFilled("odd.png", 37, 13, 0xFF00FF00).c_str());
    ASSERT_GE(image, 0);
    kit::Size size = kit::imageSize(image);
    EXPECT_EQ(size.width, 37);
    EXPECT_EQ(size.height, 13);
}

TEST_F(KitTest, CellsAreCutLeftToRightWithOneHandleEach) {
    // Three 4 x 2 cells: red, green, blue.
    std::vector<std::uint32_t> pixels;
    // Each row holds four red, four green and four blue pixels, which makes the picture 12 x 2
    // with the cells side by side.
    for (int y = 0; y < 2; ++y) {
        for (std::uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
            pixels.insert(pixels.end(), 4, colour);
        }
    }
    std::string path = writePng("cells.png", 12, 2, pixels);
    int handles[3] = {-1, -1, -1};
    // The arguments after the path are the number of cells, the cells across and down, and the
    // width and height of one cell. Success is 0, with one handle per cell written into the array.
    ASSERT_EQ(kit::loadImageCells(path.c_str(), 3, 3, 1, 4, 2, handles), 0);
    clearWhite();
    const std::uint32_t expected[3] = {kRed, kGreen, kBlue};
    for (int cell = 0; cell < 3; ++cell) {
        SCOPED_TRACE(testing::Message() << "cell " << cell);
        kit::Size size = kit::imageSize(handles[cell]);
        EXPECT_EQ(size.width, 4);
        EXPECT_EQ(size.height, 2);
        kit::drawImage(100, 100 + cell * 10, handles[cell], true);
        // Checks the cell's first pixel, its last one at (103, 101), and the one just past its
        // right edge, which must not show the next cell. The cells are drawn 10 rows apart so that
        // none covers another.
        EXPECT_EQ(kit::sdl::readPixel(100, 100 + cell * 10), expected[cell]);
        EXPECT_EQ(kit::sdl::readPixel(103, 101 + cell * 10), expected[cell]);
        EXPECT_EQ(kit::sdl::readPixel(104, 100 + cell * 10), kWhite);
    }
}

TEST_F(KitTest, AnImageSmallerThanItsCellsDoesNotLoad) {
    // Three cells of 4 x 2 need 12 x 2 pixels. One picture is a column short and the other a row
    // short, and each must fail as a whole rather than give the cells that do fit.
    std::string narrow = writePngFilled("narrow.png", 11, 2, 0xFFFF0000);
    std::string shallow = writePngFilled("shallow.png", 12, 1, 0xFFFF0000);
    int handles[3] = {-1, -1, -1};
    EXPECT_EQ(kit::loadImageCells(narrow.c_str(), 3, 3, 1, 4, 2, handles), -1);
    EXPECT_EQ(kit::loadImageCells(shallow.c_str(), 3, 3, 1, 4, 2, handles), -1);
}

TEST_F(KitTest, BrokenImageFilesFailToLoad) {
    // A valid file, kept as bytes so that cut versions of it can be written below. A PNG begins
    // with an 8-byte signature and a 25-byte header chunk, so its first 33 bytes announce a
    // picture and hold none of its pixels.
    std::string good = readBytes(writePngFilled("good.png", 16, 16, 0xFF123456));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    // A sound BMP under a .png name: a loader that accepts whatever picture format it recognises
    // by content would take it, but the kit has to refuse it.
    SDL_SaveBMP(surface, file("bitmap.png").c_str());
    SDL_FreeSurface(surface);
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"missing", file("missing.png")},
        {"empty", writeBytes("empty.png", "")},
        {"garbage", writeBytes("garbage.png", "this is not a picture at all")},
        {"truncated", writeBytes("truncated.png", good.substr(0, good.size() / 2))},
        {"header only", writeBytes("header.png", good.substr(0, 33))},
        {"not a PNG", file("bitmap.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int handles[2] = {-1, -1};
        // Each file goes through both loaders, which have to refuse it with the same -1.
        EXPECT_EQ(kit::loadImage(c.path.c_str()), -1);
        EXPECT_EQ(kit::loadImageCells(c.path.c_str(), 2, 2, 1, 2, 2, handles), -1);
    }
}

TEST_F(KitTest, PicturesLargerThanTheBoundFailToLoad) {
    constexpr int kBound = kit::kLargestPictureSide;
    struct Case {
        int width;
        int height;
        bool loads;
    };
    // The bound itself still loads and one pixel more on either side does not. Two 4 x 4 cells
    // need only 8 x 4 pixels, and each of these pictures has that, so a failed cell load comes
    // from the bound and not from a lack of room.
    const Case cases[] = {
        {4000, 4000, false}, {kBound + 1, 8, false}, {8, kBound + 1, false}, {kBound, 8, true}, {kBound, kBound, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::string path = writePngFilled("large.png", c.width, c.height, 0xFF336699);
        int handles[2] = {-1, -1};
        EXPECT_EQ(kit::loadImage(path.c_str()) >= 0, c.loads);
        EXPECT_EQ(kit::loadImageCells(path.c_str(), 2, 2, 1, 4, 4, handles) == 0, c.loads);
        // Lets go of this case's pictures before the next, so that the largest ones do not pile
        // up.
        kit::releaseAllImages();
    }
}

TEST_F(KitTest, DrawingWithAFailedHandleDrawsNothing) {
    clearWhite();
    // -1 is what a failed load returns, and 99 is a handle this test was never given. Each of the
    // three draw calls must take such a handle without drawing.
    kit::drawImage(0, 0, -1, true);
    kit::drawImageTurned(10, 10, 1.0, 1.0, 99, true);
    kit::drawImageTurnedAbout(10, 10, 0, 0, 1.0, 1.0, -1, true);
    EXPECT_EQ(kit::sdl::readPixel(0, 0), kWhite);
    EXPECT_EQ(kit::sdl::readPixel(10, 10), kWhite);
}

// The kit blends pictures into its own canvas itself; SDL's software blitter,
// on the same picture over the same background, is the yardstick.
TEST_F(KitTest, PicturesBlendAsSdlBlendsThem) {
    // Every alpha from clear to opaque across, colours changing down; the
    // large one is turned straight into the canvas, never kept as a copy.
    struct Ramp {
        int side;
        int image;
        SDL_Surface* picture;
    };
    Ramp small = {24, -1, nullptr};
    Ramp large = {400, -1, nullptr};
    for (Ramp* ramp : {&small, &large}) {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < ramp->side; ++y) {
            for (int x = 0; x < ramp->side; ++x) {
                // Dividing by side - 1 makes the first column exactly 0 and the last exactly 255.
                // With side 24, column 12 gets 12 * 255 / 23 = 133.
                auto alpha = static_cast<std::uint32_t>(x * 255 / (ramp->side - 1));
                auto red = static_cast<std::uint32_t>(y * 255 / (ramp->side - 1));
                pixels.push_back(alpha << 24 | red << 16 | 0x40u << 8 | (255u - red));
            }
        }
        std::string path = writePng("ramp" + std::to_string(ramp->side) + ".png", ramp->side, ramp->side, pixels);
        ramp->image = kit::loadImage(path.c_str());
        ASSERT_GE(ramp->image, 0);
        // The same file is loaded a second time through SDL_image, so the yardstick does not
        // depend on the kit's own loading. The converted copy stays in the ramp and is freed at
        // the end of the test.
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ramp->picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }

    struct Case {
        const char* name;
        int x;
        int y;
        int weight;  // 255: blending off
        double radians;
        bool large = false;
    };
    const Case cases[] = {
        {"inside", 100, 100, 255, 0.0},
        {"weighed", 100, 100, 100, 0.0},
        {"faint", 100, 100, 1, 0.0},
        {"clipped left", -10, 100, 255, 0.0},
        {"clipped top", 100, -7, 180, 0.0},
        {"clipped right", 790, 100, 255, 0.0},
        {"clipped bottom", 100, 590, 255, 0.0},
        {"turned", 100, 100, 255, 0.7},
        {"turned, weighed", 100, 100, 90, 2.0},
        {"turned, clipped left and top", 3, 4, 255, 0.4},
        {"turned, clipped right and bottom", 797, 598, 200, 2.5},
        {"large, turned", 400, 300, 255, 0.3, true},
        {"large, turned, clipped on every side", 400, 300, 120, 2.2, true},
        {"large, turned, clipped left and top", 50, 20, 255, -0.9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A background of every shade, so that each weight meets many.
        for (int x = 0; x < 800; x += 4) kit::fillBox(x, 0, x + 4, 600, kit::color(x % 256, 128, 255 - x % 256));
        // Taken before the kit draws the picture, so that SDL blends its copy over the same
        // background. Taken later, it would already hold the kit's result.
        SDL_Surface* expected = readPicture();
        // Set only after the background is painted, or the bands would be weighed too.
        if (c.weight < 255) kit::setBlend(kit::Blend::Alpha, c.weight);
        const Ramp& ramp = c.large ? large : small;
        const int side = ramp.side;
        SDL_Surface* picture = ramp.picture;
        // The alpha modulation stays on the surface from case to case, so it is set each time,
        // even to 255, to undo the weight of the case before.
        SDL_SetSurfaceAlphaMod(picture, static_cast<Uint8>(c.weight));
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        if (c.radians == 0.0) {
            kit::drawImage(c.x, c.y, ramp.image, true);
            // A plain draw is placed by its top-left corner, while the turned one below is placed
            // by its centre. SDL_BlitSurface writes the clipped rectangle back into this one, so
            // it is made anew for each case.
            SDL_Rect at = {c.x, c.y, side, side};
            SDL_BlitSurface(picture, nullptr, expected, &at);
        } else {
            kit::drawImageTurned(c.x, c.y, 1.0, c.radians, ramp.image, true);
            // This renderer draws into the pixels of the copied background itself, so the result
            // is read from the same surface afterwards.
            SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected);
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
            // Half a side back from the centre gives the corner SDL wants. Both sides, 24 and 400,
            // are even, so the integer division loses nothing.
            SDL_FRect at = {static_cast<float>(c.x - side / 2), static_cast<float>(c.y - side / 2),
                            static_cast<float>(side), static_cast<float>(side)};
            // SDL turns clockwise for positive angles, as the kit does, but counts in degrees. The
            // null centre means the middle of the rectangle.
            SDL_RenderCopyExF(renderer, texture, nullptr, &at, c.radians * 180.0 / M_PI, nullptr, SDL_FLIP_NONE);
            // The texture belongs to the renderer and goes first: destroying the renderer frees
            // its textures, and this call would then touch one already gone.
            SDL_DestroyTexture(texture);
            SDL_DestroyRenderer(renderer);
        }
        // Off before the next case, whose background bands must be painted solid.
        kit::setBlend(kit::Blend::Off, 0);
        SDL_Surface* drawn = readPicture();
        // The largest difference in one channel over the whole picture, not just where the image
        // lies, so a stray pixel drawn outside it counts as well.
        int worst = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                std::uint32_t want = pixelOf(expected, x, y);
                std::uint32_t got = pixelOf(drawn, x, y);
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(channel(want, shift) - channel(got, shift)));
            }
        }
        // SDL divides by 256 where the weight is the picture's own alpha alone.
        EXPECT_LE(worst, 2);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(drawn);
    }
    SDL_FreeSurface(small.picture);
    SDL_FreeSurface(large.picture);
}

namespace {

// Every pixel of the picture, as 0xRRGGBB.
std::vector<std::uint32_t> wholePicture() {
    // One entry per pixel, row after row, so (x, y) is at y * 800 + x. The alpha byte is masked
    // off below because only the colours are compared.
    std::vector<std::uint32_t> pixels(800u * 600u);
    SDL_RenderReadPixels(kit::sdl::screen.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 800 * 4);
    for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
    return pixels;
}

// Counts places where the two differ. The length of the first decides how far it reads, so the
// second must be at least as long.
int differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i] ? 1 : 0;
    return differing;
}

}  // namespace

// A still background: what is drawn into a screen image never reaches the
// screen then, and the image drawn later shows exactly those pixels.
TEST_F(KitTest, AScreenImageShowsExactlyWhatWasDrawnIntoIt) {
    // The figure mixes opaque, half-clear and fully clear pixels with one in the transparent
    // colour, so that each way of drawing a pixel is met inside the screen image too.
    const int figure = kit::loadImage(writePng("figure.png", 4, 4,
                                               {0xFFFF0000, 0x80FF0000, 0x00000000, 0xFF00FF00,  //
                                                0xFF0000FF, 0xFFFF00FF, 0x40000000, 0xFF00FF00,  //
                                                0xFF0000FF, 0xFFFFFFFF, 0xFF123456, 0xFF00FF00,  //
                                                0xFF0000FF, 0xFFFFFFFF, 0xFF123456, 0xFF00FF00})
                                          .c_str());
    ASSERT_GE(figure, 0);
    const int font = kit::createFont("HG創英角ﾎﾟｯﾌﾟ体", 40, 2, kit::kFontAntialiased | kit::kFontEdged);
    // The same draws are run once on the screen and once into the image. They begin with a fill of
    // everything, so the result does not depend on what was there before, and end with blending
    // off, so the second run starts as the first did.
    auto scene = [figure, font] {
        kit::fillBox(0, 0, 800, 600, kit::color(90, 160, 220));
        kit::drawImage(10, 10, figure, true);
        kit::drawImageTurned(200, 200, 8.0, 0.7, figure, true);
        kit::drawLine(0, 599, 799, 0, kit::color(20, 200, 20), 3);
        kit::drawText(300, 400, "ネモリス 210", kit::color(255, 255, 255), font);
        kit::setBlend(kit::Blend::Alpha, 128);
        kit::fillBox(0, 0, 800, 600, kit::color(0, 0, 0));
        kit::setBlend(kit::Blend::Off, 0);
    };
    scene();
    const std::vector<std::uint32_t> drawnOnScreen = wholePicture();

    const int still = kit::makeScreenImage();
    ASSERT_GE(still, 0);
    // Red first, so that the black read below can only have come from the new image.
    kit::fillBox(0, 0, 800, 600, kit::color(255, 0, 0));
    kit::drawImage(0, 0, still, false);
    EXPECT_EQ(kit::sdl::readPixel(400, 300), 0x000000u) << "a new screen image is black";

    kit::fillBox(0, 0, 800, 600, kit::color(255, 0, 0));
    // From here until drawOnScreen every draw goes into the image. Without that second call the
    // comparisons below would not be looking at the screen.
    kit::drawIntoImage(still);
    scene();
    kit::drawOnScreen();
    const std::vector<std::uint32_t> red(800u * 600u, 0xFF0000u);
    EXPECT_EQ(differingPixels(wholePicture(), red), 0) << "the screen stays as it was while the image is drawn";

    kit::drawImage(0, 0, still, false);
    EXPECT_EQ(differingPixels(wholePicture(), drawnOnScreen), 0);
    // Ends the frame and draws the image once more: its pixels have to outlive the frame in which
    // they were made.
    kit::present();
    kit::drawImage(0, 0, still, false);
    EXPECT_EQ(differingPixels(wholePicture(), drawnOnScreen), 0) << "and again in a later frame";
}

// Each frame begins with a fill of the whole picture, which the kit paints
// only once something shows it: whatever comes next must meet it as painted.
TEST_F(KitTest, AWholeFillLiesUnderWhateverIsDrawnNext) {
    const int opaque = kit::loadImage(writePngFilled("blue.png", 800, 600, 0xFF0000FF).c_str());
    std::vector<std::uint32_t> holed(800u * 600u, 0xFF0000FFu);
    // The pixel at (400, 300), index 300 * 800 + 400, is blue with alpha 0. A kit that took this
    // picture for opaque because of its size would lose the red fill beneath it, or show the blue.
    holed[300u * 800u + 400u] = 0x000000FFu;
    const int clearSpot = kit::loadImage(writePng("holed.png", 800, 600, holed).c_str());
    const int small = kit::loadImage(writePngFilled("small.png", 10, 10, 0xFF0000FF).c_str());
    ASSERT_GE(opaque, 0);
    ASSERT_GE(clearSpot, 0);
    ASSERT_GE(small, 0);
    struct Case {
        const char* name;
        std::function<void()> draw;
        int x;
        int y;
        std::uint32_t expected;  // within one level per channel
    };
    const Case cases[] = {
        {"read back at once", [] {}, 400, 300, kRed},
        {"shown", [] { kit::present(); }, 400, 300, kRed},
        {"a second whole fill", [] { kit::fillBox(0, 0, 800, 600, kit::color(0, 255, 0)); }, 799, 599, kGreen},
        {"an opaque picture over all of it", [opaque] { kit::drawImage(0, 0, opaque, true); }, 799, 599, kBlue},
        {"an opaque picture over all of it at half weight",
         [opaque] {
             // The picture covers everything but lets half of the fill through, so the fill may
             // not be dropped. Red keeps 255 * 127 / 255 = 127, or 0x7F, and blue reaches 128, or
             // 0x80.
             kit::setBlend(kit::Blend::Alpha, 128);
             kit::drawImage(0, 0, opaque, true);
             kit::setBlend(kit::Blend::Off, 0);
         },
         400, 300, 0x7F0080},
        {"a picture over all of it but a clear pixel", [clearSpot] { kit::drawImage(0, 0, clearSpot, true); }, 400, 300,
         kRed},
        {"a smaller picture", [small] { kit::drawImage(0, 0, small, true); }, 20, 20, kRed},
        {"a translucent box over all of it",
         [] {
             // A whole fill that is itself weighed does not replace the one before it: the red
             // beneath must remain at 0x7F.
             kit::setBlend(kit::Blend::Alpha, 128);
             kit::fillBox(0, 0, 800, 600, kit::color(0, 0, 0));
             kit::setBlend(kit::Blend::Off, 0);
         },
         400, 300, 0x7F0000},
        {"a line", [] { kit::drawLine(0, 0, 799, 0, kit::color(0, 0, 255), 1); }, 400, 300, kRed},
        {"a turned picture", [small] { kit::drawImageTurned(400, 300, 1.0, 0.5, small, true); }, 20, 20, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A white frame is shown first, so a red fill that never gets painted leaves white behind
        // and cannot pass for red.
        clearWhite();
        kit::present();
        kit::fillBox(0, 0, 800, 600, kit::color(255, 0, 0));
        c.draw();
        const std::uint32_t got = kit::sdl::readPixel(c.x, c.y);
        for (int shift : {0, 8, 16}) EXPECT_NEAR(channel(got, shift), channel(c.expected, shift), 1) << std::hex << got;
        // The accelerated renderer's window keeps no frame after it is shown.
        if (std::string(c.name) == "shown" && kit::sdl::screen.canvasSurface != nullptr) {
            EXPECT_EQ(kit::sdl::readWindowPixel(c.x, c.y), kRed);
        }
    }
}

// A row of a cell is blended in whole groups of pixels where the cell leaves
// room, over its own clear pixels: never over its neighbour's, nor past the
// picture's edge.
TEST_F(KitTest, ACellShowsNoneOfItsNeighbours) {
    // Two 5 x 2 cells side by side: a ragged figure, then solid blue.
    const std::uint32_t c = 0x00000000u;
    // One-letter names let the rows below be read as the picture itself: clear, half-clear red,
    // red and blue.
    const std::uint32_t r = 0xFFFF0000u;
    const std::uint32_t h = 0x80FF0000u;
    const std::uint32_t b = 0xFF0000FFu;
    const std::string path = writePng("ragged.png", 10, 2, {c, h, r, c, c, b, b, b, b, b,  //
                                                            r, c, c, c, c, b, b, b, b, b});
    int handles[2] = {-1, -1};
    ASSERT_EQ(kit::loadImageCells(path.c_str(), 2, 2, 1, 5, 2, handles), 0);
    for (int weight : {255, 200}) {
        // At 100 the whole cell is in view. At 797 only columns 0 to 2 fit, in pixels 797 to 799.
        // At -1 column 0 is cut off, so row 0's two figure pixels land at 0 and 1 and row 1's is
        // out of view.
        for (int x : {100, 797, -1}) {
            SCOPED_TRACE(testing::Message() << "weight " << weight << " at x " << x);
            clearWhite();
            if (weight < 255) kit::setBlend(kit::Blend::Alpha, weight);
            kit::drawImage(x, 100, handles[0], true);
            kit::setBlend(kit::Blend::Off, 0);
            // Looks two columns to the left and three to the right of the five-column cell, and
            // one row above and below. Columns 5 to 7 are where the neighbour's blue would appear.
            for (int column = -2; column < 8; ++column) {
                const int at = x + column;
                if (at < 0 || at >= 800) continue;
                for (int row = -1; row < 3; ++row) {
                    // The figure is the pixels of the first cell that are not clear: columns 1 and
                    // 2 of row 0, and column 0 of row 1.
                    const bool figure = row >= 0 && row < 2 && column >= 0 && column < 5 &&
                                        ((row == 0 && (column == 1 || column == 2)) || (row == 1 && column == 0));
                    const std::uint32_t got = kit::sdl::readPixel(at, 100 + row);
                    if (figure) {
                        // Red over white keeps the red channel at 255 at any weight, while green
                        // falls. Blue from the neighbour would pull red below 255, so it cannot
                        // pass as the figure.
                        EXPECT_EQ(channel(got, 16), 255) << "column " << column << ", row " << row;
                        EXPECT_LT(channel(got, 8), 255) << "column " << column << ", row " << row;
                    } else {
                        // Compared exactly and not within a tolerance: a clear pixel has to leave
                        // the white as it was, not one level darker from rounding.
                        EXPECT_EQ(got, kWhite) << "column " << column << ", row " << row;
                    }
                }
            }
        }
    }
}
