// Drawing: boxes, lines, blending, and images whole, in cells and turned.
// - loading: PNGs checked against the size bound, then kept as sprites with
//   the transparent colour keyed out (and a plain copy where it matters);
// - blending into our own canvas: boxes (blendRow) and sprite rows
//   (blendPixelRow), four pixels at a time, SDL's formula;
// - turning on our own canvas: planTurn and TurnSampler walk the turned box;
//   small turns are kept as copies, large ones drawn straight;
// - the kit's drawing calls, which take the accelerated renderer's path when
//   there is no canvas of our own.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// One loaded file. `plain` keeps the transparent colour visible; it exists
// only when the file holds pixels of that colour, otherwise `keyed` serves
// both kinds of draw.
struct Picture {
    Sprite keyed;
    Sprite plain;
};

struct Image {
    int picture;
    SDL_Rect cell;
};

std::vector<Picture> pictures;
std::vector<Image> images;

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

SDL_Color unpack(Color color) {
    return {static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8), static_cast<Uint8>(color), 255};
}

void setDrawColor(Color color) {
    SDL_Color c = unpack(color);
    SDL_SetRenderDrawBlendMode(screen.renderer, screen.blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(screen.renderer, c.r, c.g, c.b, screen.blending ? screen.weight : 255);
}

// True when the PNG's header gives a size within kLargestPictureSide; read
// before decoding, so that a huge picture costs nothing to turn away.
bool fitsTheBound(SDL_RWops* file) {
    constexpr Sint64 kSizeInHeader = 16;  // after the signature and the header's length and name
    Sint64 start = SDL_RWtell(file);
    bool read = SDL_RWseek(file, start + kSizeInHeader, RW_SEEK_SET) >= 0;
    Uint32 width = read ? SDL_ReadBE32(file) : 0;
    Uint32 height = read ? SDL_ReadBE32(file) : 0;
    SDL_RWseek(file, start, RW_SEEK_SET);
    auto bound = static_cast<Uint32>(kLargestPictureSide);
    return width <= bound && height <= bound;
}

// A PNG as 32-bit RGBA, or null when it cannot be read as one or is larger
// than any picture of the game.
SDL_Surface* readPng(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file == nullptr) return nullptr;
    SDL_Surface* loaded = IMG_isPNG(file) && fitsTheBound(file) ? IMG_LoadPNG_RW(file) : nullptr;
    SDL_RWclose(file);
    if (loaded == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

// Clears the alpha of every pixel of exactly the transparent colour; true
// when there was one.
bool keyOut(SDL_Surface* rgba) {
    bool found = false;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            Uint8* p = row + x * 4;  // R, G, B, A in memory
            if (p[0] == screen.transparent.r && p[1] == screen.transparent.g && p[2] == screen.transparent.b) {
                p[3] = 0;
                found = true;
            }
        }
    }
    SDL_UnlockSurface(rgba);
    return found;
}

bool isOpaque(SDL_Surface* rgba) {
    bool opaque = true;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w && opaque; ++x) opaque = row[x * 4 + 3] == 255;
    }
    SDL_UnlockSurface(rgba);
    return opaque;
}

// The picture's index, or -1.
int addPicture(SDL_Surface* rgba) {
    // A blended copy costs several times a plain one, and the field behind
    // everything is a whole screen of opaque pixels.
    bool opaque = isOpaque(rgba);
    Sprite plain = makeSprite(rgba, opaque);
    if (isEmpty(plain)) return -1;
    Sprite keyed;
    if (keyOut(rgba)) {
        keyed = makeSprite(rgba, false);
        if (isEmpty(keyed)) {
            freeSprite(plain);
            return -1;
        }
    } else {
        keyed = plain;
        plain = Sprite();
    }
    pictures.push_back({keyed, plain});
    return static_cast<int>(pictures.size()) - 1;
}

int addImage(int picture, SDL_Rect cell) {
    images.push_back({picture, cell});
    return static_cast<int>(images.size()) - 1;
}

const Image* findImage(int image) {
    if (image < 0 || image >= static_cast<int>(images.size())) return nullptr;
    return &images[image];
}

const Sprite& spriteFor(const Image& image, bool transparent) {
    const Picture& picture = pictures[image.picture];
    return !transparent && !isEmpty(picture.plain) ? picture.plain : picture.keyed;
}

// Alpha modulation and blend mode for a texture drawn now.
void prepareTexture(SDL_Texture* texture, bool useAlpha) {
    SDL_SetTextureBlendMode(texture, useAlpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, screen.blending ? screen.weight : 255);
}

// Each byte of a row of pixels becomes (colour * weight + byte * (255 - weight))
// / 255, rounded, with the colour's four bytes in the pixels' order.
void blendRow(Uint8* bytes, int count, const Uint8 (&colour)[4], Uint8 weight) {
    const unsigned keep = 255u - weight;
    unsigned add[4];
    for (int k = 0; k < 4; ++k) add[k] = colour[k] * unsigned{weight} + 127u;
    int i = 0;
#if defined(__SSE2__)
    if (weight == 128) {
        // The veil's half weight: the rounded-up average of byte and colour,
        // within one of the exact weighing at a fraction of its work.
        const __m128i colours = _mm_set1_epi32(
            static_cast<int>(colour[0] | colour[1] << 8 | colour[2] << 16 | static_cast<unsigned>(colour[3]) << 24));
        for (; i + 16 <= count; i += 16) {
            __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_avg_epu8(pixels, colours));
        }
    }
    // Four pixels at a time in 16-bit lanes; no sum exceeds 255 * 255 + 128,
    // and (x + 1 + (x >> 8)) >> 8 divides by 255 exactly below 65535.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i addLanes = _mm_setr_epi16(
        static_cast<short>(add[0]), static_cast<short>(add[1]), static_cast<short>(add[2]), static_cast<short>(add[3]),
        static_cast<short>(add[0]), static_cast<short>(add[1]), static_cast<short>(add[2]), static_cast<short>(add[3]));
    auto blend = [&](__m128i lanes) {
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(lanes, keepLanes), addLanes);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 16 <= count; i += 16) {
        __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        __m128i low = blend(_mm_unpacklo_epi8(pixels, zero));
        __m128i high = blend(_mm_unpackhi_epi8(pixels, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        unsigned x = bytes[i] * keep + add[i % 4];
        bytes[i] = static_cast<Uint8>((x + 1u + (x >> 8)) >> 8);
    }
}

// Weighs a box of our own canvas towards a colour. SDL's software renderer
// fills a translucent box pixel by pixel through its slowest blender, and the
// pause and result screens veil the whole picture every frame.
void blendIntoCanvas(SDL_Rect box, Color color, Uint8 weight) {
    SDL_Surface* canvas = screen.canvasSurface;
    SDL_Rect whole = {0, 0, canvas->w, canvas->h};
    if (!SDL_IntersectRect(&box, &whole, &box)) return;
    SDL_RenderFlush(screen.renderer);
    Uint32 pixel = SDL_MapRGB(canvas->format, static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                              static_cast<Uint8>(color));
    Uint8 colour[4];
    std::memcpy(colour, &pixel, 4);
    SDL_LockSurface(canvas);
    for (int y = box.y; y < box.y + box.h; ++y) {
        blendRow(static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch + box.x * 4, box.w * 4, colour, weight);
    }
    SDL_UnlockSurface(canvas);
}

// Each pixel becomes (sprite * a + canvas * (255 - a)) / 255 in every channel,
// `a` being the sprite pixel's alpha times weight / 255: SDL's own blend, four
// pixels at a time.
void blendPixelRow(Uint32* canvas, const Uint32* sprite, int count, Uint8 weight) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i weights = _mm_set1_epi16(weight);
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i times257 = _mm_set1_epi16(257);
    // ((x + 1) * 257) >> 16 divides by 255 exactly for every x up to 255 * 255.
    auto divideBy255 = [&](__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, one), times257); };
    // Two pixels in 16-bit lanes, alpha in the fourth lane of each.
    auto blendTwo = [&](__m128i from, __m128i to) {
        __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(from, 0xFF), 0xFF);
        if (weight != 255) alpha = divideBy255(_mm_mullo_epi16(alpha, weights));
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(from, alpha), _mm_mullo_epi16(to, _mm_sub_epi16(full, alpha)));
        return divideBy255(sum);
    };
    for (; i + 4 <= count; i += 4) {
        __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sprite + i));
        __m128i alphas = _mm_and_si128(from, alphaBits);
        // Around a figure lie whole runs of clear pixels, and inside it opaque ones.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xFFFF) continue;
        auto* to = reinterpret_cast<__m128i*>(canvas + i);
        if (weight == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaBits)) == 0xFFFF) {
            _mm_storeu_si128(to, from);
            continue;
        }
        __m128i under = _mm_loadu_si128(to);
        __m128i low = blendTwo(_mm_unpacklo_epi8(from, zero), _mm_unpacklo_epi8(under, zero));
        __m128i high = blendTwo(_mm_unpackhi_epi8(from, zero), _mm_unpackhi_epi8(under, zero));
        _mm_storeu_si128(to, _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        Uint32 from = sprite[i];
        unsigned alpha = from >> 24;
        if (weight != 255) alpha = alpha * weight / 255;
        if (alpha == 0) continue;
        Uint32 under = canvas[i];
        Uint32 blended = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            unsigned x = (from >> shift & 0xFFu) * alpha + (under >> shift & 0xFFu) * (255u - alpha);
            blended |= ((x + 1u + (x >> 8)) >> 8) << shift;
        }
        canvas[i] = blended;
    }
}

void findShownColumns(Sprite& sprite) {
    const SDL_Surface* pixels = sprite.pixels;
    sprite.shownColumns.assign(static_cast<std::size_t>(pixels->h), {0, 0});
    for (int y = 0; y < pixels->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        int first = 0;
        int end = pixels->w;
        while (first < end && row[first] >> 24 == 0) ++first;
        while (end > first && row[end - 1] >> 24 == 0) --end;
        sprite.shownColumns[static_cast<std::size_t>(y)] = {first, end};
    }
}

// Copies or blends part of a sprite's pixels into our own canvas.
void drawPixels(const Sprite& sprite, const SDL_Rect& part, int x, int y) {
    Uint8 weight = screen.blending ? screen.weight : 255;
    SDL_Surface* canvas = screen.canvasSurface;
    SDL_Rect target = {x, y, part.w, part.h};
    SDL_Rect whole = {0, 0, canvas->w, canvas->h};
    SDL_Rect shown;
    if (weight == 0 || !SDL_IntersectRect(&target, &whole, &shown)) return;
    SDL_RenderFlush(screen.renderer);
    int fromX = part.x + shown.x - x;
    int fromY = part.y + shown.y - y;
    for (int row = 0; row < shown.h; ++row) {
        auto [first, end] = sprite.shownColumns[static_cast<std::size_t>(fromY + row)];
        first = std::max(first, fromX);
        end = std::min(end, fromX + shown.w);
        if (first >= end) continue;
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) + (shown.y + row) * canvas->pitch) +
                   shown.x + first - fromX;
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sprite.pixels->pixels) +
                                                           (fromY + row) * sprite.pixels->pitch) +
                           first;
        if (sprite.opaque && weight == 255) {
            std::memcpy(to, from, static_cast<std::size_t>(end - first) * 4);
        } else {
            blendPixelRow(to, from, end - first, weight);
        }
    }
}

// A picture turned about a point, as SDL's software renderer turns it: the
// box of the turned pixel centres on the canvas, and each step right along a
// row of the box a step of (cosine, -sine) through the picture, in 16.16 fixed
// point, so that both draw the same pixels.
struct Turn {
    SDL_Rect box;
    int width;  // of the picture after scaling
    int height;
    int stepX;
    int stepY;
    double boxLeft;  // the box's corner about the turning point
    double boxTop;
    int pivotX;  // the turning point in the scaled picture, 16.16
    int pivotY;
};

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

Uint32 spriteFormat() {
    bool bgr = screen.canvasSurface != nullptr && screen.canvasSurface->format->format == SDL_PIXELFORMAT_BGR888;
    return bgr ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
}

Sprite makeSprite(SDL_Surface* picture, bool opaque) {
    Sprite sprite;
    sprite.opaque = opaque;
    if (screen.canvasSurface != nullptr) {
        sprite.pixels = SDL_ConvertSurfaceFormat(picture, spriteFormat(), 0);
        if (sprite.pixels != nullptr) findShownColumns(sprite);
        return sprite;
    }
    // In the canvas's own format the renderer copies an opaque picture row by row.
    SDL_Surface* converted =
        SDL_ConvertSurfaceFormat(picture, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888, 0);
    if (converted == nullptr) return sprite;
    sprite.texture = SDL_CreateTextureFromSurface(screen.renderer, converted);
    SDL_FreeSurface(converted);
    return sprite;
}

bool isEmpty(const Sprite& sprite) { return sprite.texture == nullptr && sprite.pixels == nullptr; }

Size spriteSize(const Sprite& sprite) {
    if (sprite.pixels != nullptr) return {sprite.pixels->w, sprite.pixels->h};
    Size size = {0, 0};
    if (sprite.texture != nullptr) SDL_QueryTexture(sprite.texture, nullptr, nullptr, &size.width, &size.height);
    return size;
}

void drawSprite(const Sprite& sprite, const SDL_Rect& part, int x, int y) {
    if (sprite.pixels != nullptr) {
        drawPixels(sprite, part, x, y);
    } else if (sprite.texture != nullptr) {
        prepareTexture(sprite.texture, !sprite.opaque || screen.blending);
        SDL_Rect target = {x, y, part.w, part.h};
        SDL_RenderCopy(screen.renderer, sprite.texture, &part, &target);
    }
}

void freeSprite(Sprite& sprite) {
    if (sprite.texture != nullptr) SDL_DestroyTexture(sprite.texture);
    if (sprite.pixels != nullptr) SDL_FreeSurface(sprite.pixels);
    sprite = Sprite();
}

}  // namespace kit::sdl

namespace kit {

using sdl::screen;

Color color(int r, int g, int b) {
    return (static_cast<Color>(r & 0xFF) << 16) | (static_cast<Color>(g & 0xFF) << 8) | static_cast<Color>(b & 0xFF);
}

void fillBox(int left, int top, int right, int bottom, Color color) {
    if (screen.renderer == nullptr) return;
    // Far outside the picture nothing shows, and the width cannot overflow.
    auto clampX = [](int x) { return std::clamp(x, -1, screen.width + 1); };
    auto clampY = [](int y) { return std::clamp(y, -1, screen.height + 1); };
    left = clampX(left);
    right = clampX(right);
    top = clampY(top);
    bottom = clampY(bottom);
    if (right <= left || bottom <= top) return;
    SDL_Rect box = {left, top, right - left, bottom - top};
    if (screen.blending && screen.canvasSurface != nullptr) {
        sdl::blendIntoCanvas(box, color, screen.weight);
        return;
    }
    sdl::setDrawColor(color);
    SDL_RenderFillRect(screen.renderer, &box);
}

void drawLine(int x1, int y1, int x2, int y2, Color color, int thickness) {
    if (screen.renderer == nullptr) return;
    sdl::setDrawColor(color);
    if (thickness <= 1 || (x1 == x2 && y1 == y2)) {
        SDL_RenderDrawLine(screen.renderer, x1, y1, x2, y2);
        return;
    }
    // A thick line is a quad of two triangles across the line.
    float dx = static_cast<float>(x2 - x1);
    float dy = static_cast<float>(y2 - y1);
    float length = std::sqrt(dx * dx + dy * dy);
    float half = static_cast<float>(thickness) / 2.0f;
    float nx = -dy / length * half;
    float ny = dx / length * half;
    SDL_Color c = sdl::unpack(color);
    c.a = screen.blending ? screen.weight : 255;
    auto vertex = [&](float x, float y) { return SDL_Vertex{{x, y}, c, {0.0f, 0.0f}}; };
    float ax = static_cast<float>(x1) + 0.5f;
    float ay = static_cast<float>(y1) + 0.5f;
    float bx = static_cast<float>(x2) + 0.5f;
    float by = static_cast<float>(y2) + 0.5f;
    SDL_Vertex quad[4] = {vertex(ax + nx, ay + ny), vertex(ax - nx, ay - ny), vertex(bx - nx, by - ny),
                          vertex(bx + nx, by + ny)};
    const int corners[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(screen.renderer, nullptr, quad, 4, corners, 6);
}

void setBlend(Blend mode, int weight) {
    screen.blending = mode == Blend::Alpha;
    screen.weight = static_cast<Uint8>(std::clamp(weight, 0, 255));
}

void drawImage(int left, int top, int image, bool transparent) {
    const sdl::Image* entry = sdl::findImage(image);
    if (entry == nullptr || screen.renderer == nullptr) return;
    sdl::drawSprite(sdl::spriteFor(*entry, transparent), entry->cell, left, top);
}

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

int loadImage(const char* path) {
    if (screen.renderer == nullptr) return -1;
    SDL_Surface* rgba = sdl::readPng(path);
    if (rgba == nullptr) return -1;
    SDL_Rect whole = {0, 0, rgba->w, rgba->h};
    int picture = sdl::addPicture(rgba);
    SDL_FreeSurface(rgba);
    return picture < 0 ? -1 : sdl::addImage(picture, whole);
}

Size imageSize(int image) {
    const sdl::Image* entry = sdl::findImage(image);
    if (entry == nullptr) return {0, 0};
    return {entry->cell.w, entry->cell.h};
}

int loadImageCells(const char* path, int cells, int columns, int rows, int cellWidth, int cellHeight, int* handles) {
    if (screen.renderer == nullptr || cells <= 0 || columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0 ||
        cells > columns * rows) {
        return -1;
    }
    SDL_Surface* rgba = sdl::readPng(path);
    if (rgba == nullptr) return -1;
    bool fits = rgba->w / columns >= cellWidth && rgba->h / rows >= cellHeight;
    int picture = fits ? sdl::addPicture(rgba) : -1;
    SDL_FreeSurface(rgba);
    if (picture < 0) return -1;
    for (int cell = 0; cell < cells; ++cell) {
        SDL_Rect rect = {cell % columns * cellWidth, cell / columns * cellHeight, cellWidth, cellHeight};
        handles[cell] = sdl::addImage(picture, rect);
    }
    return 0;
}

void releaseAllImages() {
    for (sdl::Picture& picture : sdl::pictures) {
        sdl::freeSprite(picture.keyed);
        sdl::freeSprite(picture.plain);
    }
    sdl::pictures.clear();
    sdl::images.clear();
    sdl::releaseDrawingCaches();
}

}  // namespace kit
