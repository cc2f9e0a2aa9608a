// Turned pictures: the code that rotates images, drawImageTurned and
// drawImageTurnedAbout.
// - planning: the turned box on the canvas and the 16.16 steps through the
//   picture, as SDL's software renderer turns (planTurn);
// - walking: each row of the box read from the picture, the pixels that land
//   inside it found once for the row (TurnSampler);
// - small turns are kept as turned copies, up to a budget, and blended in
//   like any sprite; large ones are turned straight into our own canvas;
// - with a GPU, the accelerated renderer turns them itself.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_draw.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

Turn planTurn(const SDL_Rect& cell, int x, int y, int imageX, int imageY, double scale, double radians) {
    auto s = static_cast<float>(scale);
    SDL_FPoint pivot = {static_cast<float>(imageX) * s, static_cast<float>(imageY) * s};
    Turn turn{};
    turn.width = static_cast<int>(static_cast<float>(cell.w) * s);
    turn.height = static_cast<int>(static_cast<float>(cell.h) * s);
    double sine = std::sin(radians);
    double cosine = std::cos(radians);
    double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
    for (double cornerX : {0.5, turn.width - 0.5}) {
        for (double cornerY : {0.5, turn.height - 0.5}) {
            double dx = cornerX - pivot.x;
            double dy = cornerY - pivot.y;
            left = std::min(left, cosine * dx - sine * dy + pivot.x);
            right = std::max(right, cosine * dx - sine * dy + pivot.x);
            top = std::min(top, sine * dx + cosine * dy + pivot.y);
            bottom = std::max(bottom, sine * dx + cosine * dy + pivot.y);
        }
    }
    int turnedLeft = static_cast<int>(std::floor(left));
    int turnedTop = static_cast<int>(std::floor(top));
    // The scaled picture's place before the turn is truncated, as SDL truncates it.
    turn.box = {static_cast<int>(static_cast<float>(x) - pivot.x) + turnedLeft,
                static_cast<int>(static_cast<float>(y) - pivot.y) + turnedTop,
                static_cast<int>(std::ceil(right)) - turnedLeft, static_cast<int>(std::ceil(bottom)) - turnedTop};
    constexpr double kOne = 65536.0;
    turn.stepX = static_cast<int>(cosine * kOne);
    turn.stepY = static_cast<int>(-sine * kOne);
    turn.boxLeft = turnedLeft + 0.5 - pivot.x;
    turn.boxTop = turnedTop + 0.5 - pivot.y;
    turn.pivotX = static_cast<int>(pivot.x * kOne);
    turn.pivotY = static_cast<int>(pivot.y * kOne);
    return turn;
}

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

struct Steps {
    int first;
    int end;
};

// Narrows `steps` to those i at which position + i * step, in 16.16 fixed
// point, lies in [0, size).
Steps stepsWithin(int position, int step, int size, Steps steps) {
    const std::int64_t start = position;
    const std::int64_t limit = (std::int64_t{size} << 16) - 1;
    auto floorDivide = [](std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    auto ceilDivide = [&](std::int64_t a, std::int64_t b) { return -floorDivide(-a, b); };
    std::int64_t first = steps.first;
    std::int64_t end = steps.end;
    if (step == 0) {
        if (start < 0 || start > limit) end = first;
    } else if (step > 0) {
        first = std::max(first, ceilDivide(-start, step));
        end = std::min(end, floorDivide(limit - start, step) + 1);
    } else {
        first = std::max(first, ceilDivide(limit - start, step));
        end = std::min(end, floorDivide(-start, step) + 1);
    }
    return {static_cast<int>(first), static_cast<int>(std::max(first, end))};
}

// Reads a turned picture row by row: where each row and column of the scaled
// picture come from in its cell (a scaled picture takes the nearest pixel),
// and one row of turned pixels; kept between draws.
class TurnSampler {
public:
    TurnSampler(const Turn& turn, const Sprite& sprite, const SDL_Rect& cell) : turn_(turn) {
        columnOf_.resize(static_cast<std::size_t>(turn.width));
        for (int column = 0; column < turn.width; ++column) columnOf_[column] = cell.x + column * cell.w / turn.width;
        rowOf_.resize(static_cast<std::size_t>(turn.height));
        for (int row = 0; row < turn.height; ++row) {
            rowOf_[row] = static_cast<const Uint32*>(sprite.pixels->pixels) +
                          (cell.y + row * cell.h / turn.height) * (sprite.pixels->pitch / 4);
        }
    }

    // Turned pixels from column `first` of the box's row `row` on, `count` of
    // them; those that land inside the picture are pixels()[steps.first,
    // steps.end), found once for the row rather than tested pixel by pixel.
    Steps sampleRow(int row, int first, int count) {
        double fromTop = turn_.boxTop + row;
        int sourceX = static_cast<int>(turn_.stepX * turn_.boxLeft - turn_.stepY * fromTop + turn_.pivotX - 32768.0) +
                      first * turn_.stepX;
        int sourceY = static_cast<int>(turn_.stepY * turn_.boxLeft + turn_.stepX * fromTop + turn_.pivotY - 32768.0) +
                      first * turn_.stepY;
        Steps inside = stepsWithin(sourceX, turn_.stepX, turn_.width, {0, count});
        inside = stepsWithin(sourceY, turn_.stepY, turn_.height, inside);
        if (pixels_.size() < static_cast<std::size_t>(count)) pixels_.resize(static_cast<std::size_t>(count));
        sourceX += inside.first * turn_.stepX;
        sourceY += inside.first * turn_.stepY;
        for (int i = inside.first; i < inside.end; ++i) {
            pixels_[i] = rowOf_[sourceY >> 16][columnOf_[sourceX >> 16]];
            sourceX += turn_.stepX;
            sourceY += turn_.stepY;
        }
        return inside;
    }

    const Uint32* pixels() const { return pixels_.data(); }

private:
    const Turn& turn_;
    std::vector<int> columnOf_;
    std::vector<const Uint32*> rowOf_;
    std::vector<Uint32> pixels_;
};

// Turns a picture straight into our own canvas, visiting only the canvas
// pixels it may cover, so that a turn costs what it shows however large the
// picture.
void drawTurnStraight(const Sprite& sprite, const SDL_Rect& cell, const Turn& turn) {
    Uint8 weight = screen.blending ? screen.weight : 255;
    SDL_Surface* canvas = screen.canvasSurface;
    SDL_Rect whole = {0, 0, canvas->w, canvas->h};
    SDL_Rect shown;
    if (weight == 0 || !SDL_IntersectRect(&turn.box, &whole, &shown)) return;
    paintPendingFill();
    SDL_RenderFlush(screen.renderer);
    TurnSampler sampler(turn, sprite, cell);
    for (int y = shown.y; y < shown.y + shown.h; ++y) {
        Steps inside = sampler.sampleRow(y - turn.box.y, shown.x - turn.box.x, shown.w);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch) + shown.x;
        blendPixelRow(to + inside.first, sampler.pixels() + inside.first, inside.end - inside.first, weight);
    }
}

// The game turns the same few small pictures to the same angles frame after
// frame (the arm, the ring, stricken birds of the same age), so the turned
// copies of small pictures are made once and kept, up to a budget; blending a
// kept copy costs a fraction of turning it again.
struct TurnedCopy {
    Sprite sprite;
    SDL_Point offset;  // of its box from the point drawn at
    unsigned lastUse;
};

using TurnKey = std::tuple<int, bool, int, int, double, double>;  // image, transparent, point, scale, radians
std::map<TurnKey, TurnedCopy> turnedCopies;
std::size_t turnedBytes = 0;
unsigned turnDraws = 0;
constexpr std::size_t kTurnedBudgetBytes = 4 << 20;
constexpr std::size_t kLargestKeptTurnBytes = 256 << 10;

std::size_t bytesOf(const SDL_Surface* pixels) {
    return static_cast<std::size_t>(pixels->w) * static_cast<std::size_t>(pixels->h) * 4;
}

void forgetOldestTurn() {
    auto oldest = std::min_element(turnedCopies.begin(), turnedCopies.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    turnedBytes -= bytesOf(oldest->second.sprite.pixels);
    freeSprite(oldest->second.sprite);
    turnedCopies.erase(oldest);
}

}  // namespace

SDL_Surface* makeTurnedPixels(const Sprite& sprite, const SDL_Rect& cell, const Turn& turn) {
    SDL_Surface* turned = SDL_CreateRGBSurfaceWithFormat(0, turn.box.w, turn.box.h, 32, spriteFormat());
    if (turned == nullptr) return nullptr;
    TurnSampler sampler(turn, sprite, cell);
    for (int row = 0; row < turn.box.h; ++row) {
        Steps inside = sampler.sampleRow(row, 0, turn.box.w);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(turned->pixels) + row * turned->pitch);
        std::copy(sampler.pixels() + inside.first, sampler.pixels() + inside.end, to + inside.first);
    }
    return turned;
}

namespace {

void drawTurned(const Sprite& sprite, const SDL_Rect& cell, int handle, bool transparent, int x, int y, int imageX,
                int imageY, double scale, double radians) {
    Turn turn = planTurn(cell, x, y, imageX, imageY, scale, radians);
    if (turn.width <= 0 || turn.height <= 0) return;
    SDL_Rect box = {0, 0, turn.box.w, turn.box.h};
    TurnKey key{handle, transparent, imageX, imageY, scale, radians};
    auto found = turnedCopies.find(key);
    if (found != turnedCopies.end()) {
        found->second.lastUse = ++turnDraws;
        drawSprite(found->second.sprite, box, x + found->second.offset.x, y + found->second.offset.y);
        return;
    }
    SDL_Surface* pixels =
        static_cast<std::size_t>(turn.box.w) * static_cast<std::size_t>(turn.box.h) * 4 <= kLargestKeptTurnBytes
            ? makeTurnedPixels(sprite, cell, turn)
            : nullptr;
    if (pixels == nullptr) {
        drawTurnStraight(sprite, cell, turn);
        return;
    }
    turnedBytes += bytesOf(pixels);
    while (turnedBytes > kTurnedBudgetBytes && !turnedCopies.empty()) forgetOldestTurn();
    TurnedCopy copy{Sprite(), {turn.box.x - x, turn.box.y - y}, ++turnDraws};
    copy.sprite.pixels = pixels;
    findShownColumns(copy.sprite);
    drawSprite(copy.sprite, box, turn.box.x, turn.box.y);
    turnedCopies.emplace(key, copy);
}

}  // namespace

void releaseDrawingCaches() {
    for (auto& turned : turnedCopies) freeSprite(turned.second.sprite);
    turnedCopies.clear();
    turnedBytes = 0;
}

}  // namespace kit::sdl

namespace kit {

using sdl::screen;

void drawImageTurned(int x, int y, double scale, double radians, int image, bool transparent) {
    const sdl::Image* entry = sdl::findImage(image);
    if (entry == nullptr) return;
    drawImageTurnedAbout(x, y, entry->cell.w / 2, entry->cell.h / 2, scale, radians, image, transparent);
}

void drawImageTurnedAbout(int x, int y, int imageX, int imageY, double scale, double radians, int image,
                          bool transparent) {
    const sdl::Image* entry = sdl::findImage(image);
    if (entry == nullptr || screen.renderer == nullptr) return;
    // SDL's software renderer would turn the whole picture into a copy on every draw.
    if (screen.canvasSurface != nullptr) {
        sdl::drawTurned(sdl::spriteFor(*entry, transparent), entry->cell, image, transparent, x, y, imageX, imageY,
                        scale, radians);
        return;
    }
    auto s = static_cast<float>(scale);
    SDL_FPoint pivot = {static_cast<float>(imageX) * s, static_cast<float>(imageY) * s};
    SDL_FRect target = {static_cast<float>(x) - pivot.x, static_cast<float>(y) - pivot.y,
                        static_cast<float>(entry->cell.w) * s, static_cast<float>(entry->cell.h) * s};
    const sdl::Sprite& sprite = sdl::spriteFor(*entry, transparent);
    sdl::prepareTexture(sprite.texture, !sprite.opaque || screen.blending);
    // SDL turns clockwise in degrees, as the game does in radians.
    SDL_RenderCopyExF(screen.renderer, sprite.texture, &entry->cell, &target, radians * sdl::kDegreesPerRadian, &pivot,
                      SDL_FLIP_NONE);
}

}  // namespace kit
