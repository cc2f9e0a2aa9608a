// Drawing onto the picture: boxes, lines and whole images, weighed by the
// blending weight.
// - the row blenders: a box's rows weighed towards a colour (blendRow) and a
//   sprite's rows blended in by their alpha (blendPixelRow), with SDL's
//   formula, four pixels at a time where the build has SSE2;
// - our own canvas: boxes and sprites blended into its pixels, as SDL's
//   software renderer would but without its slowest blenders;
// - the kit's drawing calls, which take the accelerated renderer's path when
//   there is no canvas of our own.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 is taken where the processor has it, asked once at run time: the
// build itself assumes only SSE2. Not on Windows, where GCC does not align
// the stack for the 32-byte registers that it spills there.
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define KIT_BLENDS_WITH_AVX2 1
#include <immintrin.h>
#endif

#include "platform/kit.h"
#include "platform/kit_draw.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

SDL_Color unpack(Color color) {
    return {static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8), static_cast<Uint8>(color), 255};
}

void setDrawColor(Color color) {
    SDL_Color c = unpack(color);
    SDL_SetRenderDrawBlendMode(screen.renderer, screen.blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(screen.renderer, c.r, c.g, c.b, screen.blending ? screen.weight : 255);
}

}  // namespace

void prepareTexture(SDL_Texture* texture, bool useAlpha) {
    SDL_SetTextureBlendMode(texture, useAlpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, screen.blending ? screen.weight : 255);
}

void blendRow(Uint8* bytes, int count, const Uint8 (&colour)[4], Uint8 weight) {
    blendRowBy(BlendPath::HalfSse2, bytes, count, colour, weight);
}

void blendRowBy([[maybe_unused]] BlendPath path, Uint8* bytes, int count, const Uint8 (&colour)[4], Uint8 weight) {
    const unsigned keep = 255u - weight;
    unsigned add[4];
    for (int k = 0; k < 4; ++k) add[k] = colour[k] * unsigned{weight} + 127u;
    int i = 0;
#if defined(__SSE2__)
    if (path == BlendPath::HalfSse2 && weight == 128) {
        // The veil's half weight.
        const __m128i colours = _mm_set1_epi32(
            static_cast<int>(colour[0] | colour[1] << 8 | colour[2] << 16 | static_cast<unsigned>(colour[3]) << 24));
        for (; i + 16 <= count; i += 16) {
            __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_avg_epu8(pixels, colours));
        }
    }
    if (path != BlendPath::Plain) {
        // Four pixels at a time in 16-bit lanes; no sum exceeds 255 * 255 + 128,
        // and (x + 1 + (x >> 8)) >> 8 divides by 255 exactly below 65535.
        const __m128i zero = _mm_setzero_si128();
        const __m128i one = _mm_set1_epi16(1);
        const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(keep));
        const __m128i addLanes =
            _mm_setr_epi16(static_cast<short>(add[0]), static_cast<short>(add[1]), static_cast<short>(add[2]),
                           static_cast<short>(add[3]), static_cast<short>(add[0]), static_cast<short>(add[1]),
                           static_cast<short>(add[2]), static_cast<short>(add[3]));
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
    }
#endif
    for (; i < count; ++i) {
        unsigned x = bytes[i] * keep + add[i % 4];
        bytes[i] = static_cast<Uint8>((x + 1u + (x >> 8)) >> 8);
    }
}

namespace {

// Each pixel of the sprite's alpha times weight / 255 blended into the canvas,
// one at a time, from `i` on.
void blendPixelsPlain(Uint32* canvas, const Uint32* sprite, int i, int count, Uint8 weight) {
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

#if defined(__SSE2__)
// The same blend four pixels at a time, the lanes set up once for many runs.
class Sse2Blender {
public:
    explicit Sse2Blender(Uint8 weight) : weight_(weight), weights_(_mm_set1_epi16(weight)) {}

    // Blends whole groups of four from `i` on; returns where it stopped.
    int blendFours(Uint32* canvas, const Uint32* sprite, int i, int count) const {
        for (; i + 4 <= count; i += 4) {
            __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sprite + i));
            __m128i alphas = _mm_and_si128(from, alphaBits_);
            // Around a figure lie whole runs of clear pixels, and inside it opaque ones.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero_)) == 0xFFFF) continue;
            auto* to = reinterpret_cast<__m128i*>(canvas + i);
            if (weight_ == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaBits_)) == 0xFFFF) {
                _mm_storeu_si128(to, from);
                continue;
            }
            __m128i under = _mm_loadu_si128(to);
            __m128i low = blendTwo(_mm_unpacklo_epi8(from, zero_), _mm_unpacklo_epi8(under, zero_));
            __m128i high = blendTwo(_mm_unpackhi_epi8(from, zero_), _mm_unpackhi_epi8(under, zero_));
            _mm_storeu_si128(to, _mm_packus_epi16(low, high));
        }
        return i;
    }

private:
    // ((x + 1) * 257) >> 16 divides by 255 exactly for every x up to 255 * 255.
    __m128i divideBy255(__m128i x) const { return _mm_mulhi_epu16(_mm_add_epi16(x, one_), times257_); }

    // Two pixels in 16-bit lanes, alpha in the fourth lane of each.
    __m128i blendTwo(__m128i from, __m128i to) const {
        __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(from, 0xFF), 0xFF);
        if (weight_ != 255) alpha = divideBy255(_mm_mullo_epi16(alpha, weights_));
        __m128i sum = _mm_add_epi16(_mm_mullo_epi16(from, alpha), _mm_mullo_epi16(to, _mm_sub_epi16(full_, alpha)));
        return divideBy255(sum);
    }

    Uint8 weight_;
    __m128i weights_;
    __m128i zero_ = _mm_setzero_si128();
    __m128i one_ = _mm_set1_epi16(1);
    __m128i full_ = _mm_set1_epi16(255);
    __m128i alphaBits_ = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i times257_ = _mm_set1_epi16(257);
};

void blendRunsSse2(const PixelRun* runs, int count, Uint8 weight) {
    const Sse2Blender fours(weight);
    for (const PixelRun* run = runs; run != runs + count; ++run) {
        int i = fours.blendFours(run->canvas, run->sprite, 0, run->count);
        blendPixelsPlain(run->canvas, run->sprite, i, run->count, weight);
    }
}
#endif

#if defined(KIT_BLENDS_WITH_AVX2)
bool processorHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

// Eight pixels by their alpha: the SSE2 sums, in lanes twice as wide.
__attribute__((target("avx2"))) inline __m256i blendEight(__m256i from, __m256i under, Uint8 weight) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi16(1);
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i times257 = _mm256_set1_epi16(257);
    __m256i halves[2] = {_mm256_unpacklo_epi8(from, zero), _mm256_unpackhi_epi8(from, zero)};
    const __m256i unders[2] = {_mm256_unpacklo_epi8(under, zero), _mm256_unpackhi_epi8(under, zero)};
    for (int half = 0; half < 2; ++half) {
        __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(halves[half], 0xFF), 0xFF);
        if (weight != 255) {
            alpha = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(alpha, _mm256_set1_epi16(weight)), one),
                                       times257);
        }
        __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(halves[half], alpha),
                                       _mm256_mullo_epi16(unders[half], _mm256_sub_epi16(full, alpha)));
        halves[half] = _mm256_mulhi_epu16(_mm256_add_epi16(sum, one), times257);
    }
    return _mm256_packus_epi16(halves[0], halves[1]);
}

// The SSE2 blend eight pixels at a time; a run's last few pixels through
// masked loads and stores, which touch nothing past the run.
__attribute__((target("avx2"))) void blendRunsAvx2(const PixelRun* runs, int count, Uint8 weight) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (const PixelRun* run = runs; run != runs + count; ++run) {
        // Copied out, as the canvas's stores could otherwise change the run for all the compiler knows.
        Uint32* const canvas = run->canvas;
        const Uint32* const sprite = run->sprite;
        const int length = run->count;
        int i = 0;
        for (; i + 8 <= length; i += 8) {
            __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sprite + i));
            __m256i alphas = _mm256_and_si256(from, alphaBits);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, zero)) == -1) continue;
            auto* to = reinterpret_cast<__m256i*>(canvas + i);
            if (weight == 255 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, alphaBits)) == -1) {
                _mm256_storeu_si256(to, from);
                continue;
            }
            _mm256_storeu_si256(to, blendEight(from, _mm256_loadu_si256(to), weight));
        }
        if (i == length) continue;
        const __m256i left = _mm256_cmpgt_epi32(_mm256_set1_epi32(length - i), lanes);
        auto* to = reinterpret_cast<int*>(canvas + i);
        __m256i from = _mm256_maskload_epi32(reinterpret_cast<const int*>(sprite + i), left);
        _mm256_maskstore_epi32(to, left, blendEight(from, _mm256_maskload_epi32(to, left), weight));
    }
}
#endif

void blendRunsPlain(const PixelRun* runs, int count, Uint8 weight) {
    for (const PixelRun* run = runs; run != runs + count; ++run) {
        blendPixelsPlain(run->canvas, run->sprite, 0, run->count, weight);
    }
}

}  // namespace

bool hasBlendPath([[maybe_unused]] BlendPath path) {
#if defined(KIT_BLENDS_WITH_AVX2)
    if (path == BlendPath::Avx2) return processorHasAvx2();
#endif
#if defined(__SSE2__)
    return path != BlendPath::Avx2;
#else
    return path == BlendPath::Plain;
#endif
}

namespace {

#if defined(KIT_BLENDS_WITH_AVX2)
__attribute__((target("avx2"))) void fillRowAvx2(Uint32* row, int count, Uint32 pixel) {
    const __m256i pixels = _mm256_set1_epi32(static_cast<int>(pixel));
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        auto* to = reinterpret_cast<__m256i*>(row + i);
        _mm256_storeu_si256(to, pixels);
        _mm256_storeu_si256(to + 1, pixels);
        _mm256_storeu_si256(to + 2, pixels);
        _mm256_storeu_si256(to + 3, pixels);
    }
    std::fill(row + i, row + count, pixel);
}
#endif

// Every pixel of the canvas set to one colour, a row at a time: SDL's own
// fill takes a quarter of a frame of the title, a bare picture's copy less.
void fillCanvas(Uint32 pixel) {
    SDL_Surface* canvas = screen.canvasSurface;
    auto* row = static_cast<Uint8*>(canvas->pixels);
    for (int y = 0; y < canvas->h; ++y, row += canvas->pitch) {
        auto* pixels = reinterpret_cast<Uint32*>(row);
#if defined(KIT_BLENDS_WITH_AVX2)
        if (processorHasAvx2()) {
            fillRowAvx2(pixels, canvas->w, pixel);
            continue;
        }
#endif
        std::fill(pixels, pixels + canvas->w, pixel);
    }
}

}  // namespace

void paintPendingFill() {
    if (!screen.fillPending) return;
    screen.fillPending = false;
    SDL_Color c = unpack(screen.pendingFill);
    SDL_RenderFlush(screen.renderer);
    fillCanvas(SDL_MapRGBA(screen.canvasSurface->format, c.r, c.g, c.b, 255));
}

void blendPixelRuns(const PixelRun* runs, int count, Uint8 weight) {
    static const BlendPath quickest = hasBlendPath(BlendPath::Avx2) ? BlendPath::Avx2 : BlendPath::Sse2;
    blendPixelRunsBy(quickest, runs, count, weight);
}

void blendPixelRunsBy([[maybe_unused]] BlendPath path, const PixelRun* runs, int count, Uint8 weight) {
#if defined(KIT_BLENDS_WITH_AVX2)
    if (path == BlendPath::Avx2) return blendRunsAvx2(runs, count, weight);
#endif
#if defined(__SSE2__)
    if (path != BlendPath::Plain) return blendRunsSse2(runs, count, weight);
#endif
    blendRunsPlain(runs, count, weight);
}

void blendPixelRow(Uint32* canvas, const Uint32* sprite, int count, Uint8 weight) {
    const PixelRun run = {canvas, sprite, count};
    blendPixelRuns(&run, 1, weight);
}

void blendPixelRowBy(BlendPath path, Uint32* canvas, const Uint32* sprite, int count, Uint8 weight) {
    const PixelRun run = {canvas, sprite, count};
    blendPixelRunsBy(path, &run, 1, weight);
}

namespace {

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

#if defined(__SSE2__)
constexpr int kBlendGroup = 8;  // pixels the quickest blender takes at a time
#else
constexpr int kBlendGroup = 1;
#endif

// Widens a row's shown pixels [first, end) to a whole number of blend groups
// where the part drawn, [from, to), leaves room: the pixels gained are clear,
// outside the row's shown ones, and blending them leaves the canvas as it is,
// while a row's ragged end costs the blender a group of its own (masked with
// AVX2, a pixel at a time with SSE2).
void widenOverClearEnds(int& first, int& end, int from, int to) {
    static_assert((kBlendGroup & (kBlendGroup - 1)) == 0, "a power of two");
    int missing = (first - end) & (kBlendGroup - 1);
    int after = std::min(missing, to - end);
    end += after;
    first -= std::min(missing - after, first - from);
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
    // The columns of the sprite drawn, and how far its pixels move onto the canvas.
    const int left = part.x + shown.x - x;
    const int right = left + shown.w;
    const int shift = shown.x - left;
    const bool copied = sprite.opaque && weight == 255;
    const auto* columns = sprite.shownColumns.data() + part.y + shown.y - y;
    auto* toRow = static_cast<Uint8*>(canvas->pixels) + shown.y * canvas->pitch;
    const auto* fromRow =
        static_cast<const Uint8*>(sprite.pixels->pixels) + (part.y + shown.y - y) * sprite.pixels->pitch;
    static std::vector<PixelRun> runs;
    runs.clear();
    for (int row = 0; row < shown.h; ++row, toRow += canvas->pitch, fromRow += sprite.pixels->pitch) {
        int first = std::max(columns[row].first, left);
        int end = std::min(columns[row].second, right);
        if (first >= end) continue;
        auto* to = reinterpret_cast<Uint32*>(toRow) + shift;
        const auto* from = reinterpret_cast<const Uint32*>(fromRow);
        if (copied) {
            std::memcpy(to + first, from + first, static_cast<std::size_t>(end - first) * 4);
            continue;
        }
        widenOverClearEnds(first, end, left, right);
        runs.push_back({to + first, from + first, end - first});
    }
    blendPixelRuns(runs.data(), static_cast<int>(runs.size()), weight);
}

// Whether the draw replaces every pixel of our own canvas.
bool coversCanvas(const Sprite& sprite, const SDL_Rect& part, int x, int y) {
    const SDL_Surface* canvas = screen.canvasSurface;
    return sprite.opaque && !(screen.blending && screen.weight < 255) && x <= 0 && y <= 0 && x + part.w >= canvas->w &&
           y + part.h >= canvas->h;
}

}  // namespace

void drawSprite(const Sprite& sprite, const SDL_Rect& part, int x, int y) {
    if (sprite.pixels != nullptr) {
        // The frame's white under the field, or under a frozen screen, never shows.
        if (screen.fillPending && coversCanvas(sprite, part, x, y)) screen.fillPending = false;
        paintPendingFill();
        drawPixels(sprite, part, x, y);
    } else if (sprite.texture != nullptr) {
        prepareTexture(sprite.texture, !sprite.opaque || screen.blending);
        SDL_Rect target = {x, y, part.w, part.h};
        SDL_RenderCopy(screen.renderer, sprite.texture, &part, &target);
    }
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
    if (screen.canvasSurface != nullptr && !screen.blending && box.x <= 0 && box.y <= 0 &&
        box.x + box.w >= screen.width && box.y + box.h >= screen.height) {
        screen.fillPending = true;
        screen.pendingFill = color;
        return;
    }
    sdl::paintPendingFill();
    if (screen.blending && screen.canvasSurface != nullptr) {
        sdl::blendIntoCanvas(box, color, screen.weight);
        return;
    }
    sdl::setDrawColor(color);
    SDL_RenderFillRect(screen.renderer, &box);
}

void drawLine(int x1, int y1, int x2, int y2, Color color, int thickness) {
    if (screen.renderer == nullptr) return;
    sdl::paintPendingFill();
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

}  // namespace kit
