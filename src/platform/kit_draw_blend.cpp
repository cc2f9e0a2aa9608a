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

#if defined(__SSE2__)
#include <emmintrin.h>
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

bool hasBlendPath([[maybe_unused]] BlendPath path) {
#if defined(__SSE2__)
    return true;
#else
    return path == BlendPath::Plain;
#endif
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

void blendPixelRow(Uint32* canvas, const Uint32* sprite, int count, Uint8 weight) {
    blendPixelRowBy(BlendPath::Sse2, canvas, sprite, count, weight);
}

void blendPixelRowBy([[maybe_unused]] BlendPath path, Uint32* canvas, const Uint32* sprite, int count, Uint8 weight) {
    int i = 0;
#if defined(__SSE2__)
    if (path != BlendPath::Plain) {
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

}  // namespace

void drawSprite(const Sprite& sprite, const SDL_Rect& part, int x, int y) {
    if (sprite.pixels != nullptr) {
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

}  // namespace kit
