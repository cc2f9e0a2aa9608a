// The turn planner and its row walker on plain pixels, without a window, at
// the edges of what they are asked: quarter turns and angles just beside
// them, a picture one pixel wide, a turning point outside the picture; and
// turns whose box lies wholly off the canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kit_fixture.h"
#include "platform/kit_draw.h"

namespace {

constexpr double kQuarterTurn = 1.57079632679489661923;
constexpr std::uint32_t kClear = 0;

// A picture whose every pixel is told apart by its colour, opaque.
struct Picture {
    Picture(int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) at(surface, x, y) = 0xFF000000u | static_cast<std::uint32_t>(y << 8 | x);
        }
        sprite.pixels = surface;
    }
    ~Picture() { SDL_FreeSurface(surface); }

    static std::uint32_t& at(SDL_Surface* pixels, int x, int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels->pixels) + y * pixels->pitch)[x];
    }

    SDL_Surface* surface;
    kit::sdl::Sprite sprite;
};

struct Case {
    const char* name;
    int width;
    int height;
    int imageX;  // the turning point in the picture
    int imageY;
};
const Case kCases[] = {
    {"a picture about its middle", 5, 3, 2, 1},
    {"a picture one pixel wide", 1, 4, 0, 2},
    {"a picture one pixel high", 4, 1, 3, 0},
    {"a turning point outside the picture", 5, 3, -7, 9},
};
constexpr int kPointX = 400;  // where the turning point lands on the canvas
constexpr int kPointY = 300;

// The canvas pixel (x, y) turned back by `quarters` quarter turns about the
// turning point: the picture's pixel whose centre lands on its centre.
SDL_Point sourceOf(int x, int y, const Case& c, int quarters) {
    const int cosine[] = {1, 0, -1, 0};
    const int sine[] = {0, 1, 0, -1};
    int k = ((quarters % 4) + 4) % 4;
    // Centres in half pixels, so that the arithmetic stays whole.
    int dx = 2 * (x - kPointX) + 1;
    int dy = 2 * (y - kPointY) + 1;
    int sx = 2 * c.imageX + cosine[k] * dx + sine[k] * dy;
    int sy = 2 * c.imageY - sine[k] * dx + cosine[k] * dy;
    // Both are odd: the centre of a pixel, so the halving is exact.
    return {(sx - 1) / 2, (sy - 1) / 2};
}

// A case's picture turned by the planner and the row walker, its turned box
// checked against the quarter turn's size, give or take `slack` pixels.
struct Turned {
    Turned(const Case& c, int quarters, double radians, int slack)
        : picture(c.width, c.height),
          cell{0, 0, c.width, c.height},
          turn(kit::sdl::planTurn(cell, kPointX, kPointY, c.imageX, c.imageY, 1.0, radians)),
          pixels(kit::sdl::makeTurnedPixels(picture.sprite, cell, turn)),
          what(std::string(c.name) + " at " + std::to_string(radians) + " radians") {
        bool upright = quarters % 2 == 0;
        EXPECT_NEAR(turn.box.w, upright ? c.width : c.height, slack) << what;
        EXPECT_NEAR(turn.box.h, upright ? c.height : c.width, slack) << what;
        EXPECT_NE(pixels, nullptr) << what;
    }
    ~Turned() { SDL_FreeSurface(pixels); }
    Turned(const Turned&) = delete;
    Turned& operator=(const Turned&) = delete;

    std::string at(int x, int y) const { return what + ", box pixel " + std::to_string(x) + "," + std::to_string(y); }

    Picture picture;
    SDL_Rect cell;
    kit::sdl::Turn turn;
    SDL_Surface* pixels;
    std::string what;
};

// Each pixel of the turned box is the picture's pixel that turns onto it, or
// clear; every pixel of the picture shows once.
void expectQuarterTurn(const Case& c, int quarters, double radians) {
    Turned turned(c, quarters, radians, 0);
    if (turned.pixels == nullptr) return;
    const SDL_Rect& box = turned.turn.box;
    int shown = 0;
    for (int y = 0; y < box.h; ++y) {
        for (int x = 0; x < box.w; ++x) {
            SDL_Point from = sourceOf(box.x + x, box.y + y, c, quarters);
            bool inside = from.x >= 0 && from.x < c.width && from.y >= 0 && from.y < c.height;
            std::uint32_t expected = inside ? Picture::at(turned.picture.surface, from.x, from.y) : kClear;
            EXPECT_EQ(Picture::at(turned.pixels, x, y), expected) << turned.at(x, y);
            shown += inside ? 1 : 0;
        }
    }
    EXPECT_EQ(shown, c.width * c.height) << turned.what;
}

TEST(TurnPlanner, QuarterTurnsMoveEveryPixelWhole) {
    for (const Case& c : kCases) {
        for (int quarters = -1; quarters <= 4; ++quarters) expectQuarterTurn(c, quarters, quarters * kQuarterTurn);
    }
}

// Beside a quarter turn the 16.16 steps are a hair off a whole pixel, and a
// row may start a pixel over, as SDL's own turn does; but each pixel still
// comes from within a pixel of where the exact turn finds it, the box is at
// most a pixel larger, and nothing beyond the picture is read.
void expectNearQuarterTurn(const Case& c, int quarters, double radians) {
    Turned turned(c, quarters, radians, 1);
    if (turned.pixels == nullptr) return;
    const SDL_Rect& box = turned.turn.box;
    double sine = std::sin(radians);
    double cosine = std::cos(radians);
    for (int y = 0; y < box.h; ++y) {
        for (int x = 0; x < box.w; ++x) {
            double dx = box.x + x + 0.5 - kPointX;
            double dy = box.y + y + 0.5 - kPointY;
            double sourceX = c.imageX + cosine * dx + sine * dy;
            double sourceY = c.imageY - sine * dx + cosine * dy;
            std::uint32_t seen = Picture::at(turned.pixels, x, y);
            if (seen == kClear) {
                bool inner = sourceX >= 1 && sourceX < c.width - 1 && sourceY >= 1 && sourceY < c.height - 1;
                EXPECT_FALSE(inner) << turned.at(x, y) << " is clear";
                continue;
            }
            EXPECT_NEAR(static_cast<int>(seen & 0xFFu), std::floor(sourceX), 1) << turned.at(x, y);
            EXPECT_NEAR(static_cast<int>(seen >> 8 & 0xFFu), std::floor(sourceY), 1) << turned.at(x, y);
        }
    }
}

TEST(TurnPlanner, AnglesBesideQuarterTurnsStayWithinAPixelOfThem) {
    for (const Case& c : kCases) {
        for (int quarters = -1; quarters <= 4; ++quarters) {
            for (double beside : {-1e-4, -1e-7, -1e-12, 1e-12, 1e-7, 1e-4}) {
                expectNearQuarterTurn(c, quarters, quarters * kQuarterTurn + beside);
            }
        }
    }
}

// Kept copies (small pictures) and straight turns (large ones) alike, a turn
// whose box lies wholly beyond an edge of the canvas leaves it untouched.
TEST_F(KitTest, TurnsWhollyOffTheCanvasDrawNothing) {
    const int small = kit::loadImage(writePngFilled("small.png", 20, 10, 0xFFFF0000).c_str());
    const int large = kit::loadImage(writePngFilled("large.png", 400, 300, 0xFFFF0000).c_str());
    ASSERT_GE(small, 0);
    ASSERT_GE(large, 0);
    const SDL_Point beyond[] = {{-600, 300}, {1400, 300}, {400, -600}, {400, 1200}, {-600, -600}, {-100000, 100000}};
    kit::fillBox(0, 0, 800, 600, kit::color(255, 255, 255));
    for (int image : {small, large}) {
        for (SDL_Point point : beyond) kit::drawImageTurned(point.x, point.y, 1.0, 0.3, image, true);
    }
    std::vector<std::uint32_t> picture(800 * 600);
    SDL_RenderReadPixels(kit::sdl::screen.renderer, nullptr, SDL_PIXELFORMAT_RGB888, picture.data(), 800 * 4);
    int touched = 0;
    for (std::uint32_t pixel : picture) touched += (pixel & 0xFFFFFFu) != 0xFFFFFFu ? 1 : 0;
    EXPECT_EQ(touched, 0);
}

}  // namespace
