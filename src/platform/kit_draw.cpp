// Drawing: boxes, lines, blending, and images whole, in cells and turned.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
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
    SDL_Texture* keyed;
    SDL_Texture* plain;
    bool opaque;  // no pixel lets anything through: copied without blending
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

// A PNG as 32-bit RGBA, or null when it cannot be read as one.
SDL_Surface* readPng(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file == nullptr) return nullptr;
    SDL_Surface* loaded = IMG_isPNG(file) ? IMG_LoadPNG_RW(file) : nullptr;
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

// In the pixel format of the picture drawn into, SDL's software renderer
// copies an opaque picture row by row and blends with its fast blitter; in
// any other order it goes pixel by pixel through a generic one.
SDL_Texture* makeTexture(SDL_Surface* rgba, bool opaque) {
    SDL_Surface* converted =
        SDL_ConvertSurfaceFormat(rgba, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888, 0);
    if (converted == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(screen.renderer, converted);
    SDL_FreeSurface(converted);
    return texture;
}

// The picture's index, or -1.
int addPicture(SDL_Surface* rgba) {
    // A blended copy costs several times a plain one in the software renderer,
    // and the field behind everything is a whole screen of opaque pixels.
    bool opaque = isOpaque(rgba);
    SDL_Texture* plain = makeTexture(rgba, opaque);
    if (plain == nullptr) return -1;
    SDL_Texture* keyed = nullptr;
    if (keyOut(rgba)) {
        opaque = false;
        keyed = makeTexture(rgba, false);
        if (keyed == nullptr) {
            SDL_DestroyTexture(plain);
            return -1;
        }
    } else {
        keyed = plain;
        plain = nullptr;
    }
    pictures.push_back({keyed, plain, opaque});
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

SDL_Texture* textureFor(const Image& image, bool transparent) {
    const Picture& picture = pictures[image.picture];
    SDL_Texture* texture = !transparent && picture.plain != nullptr ? picture.plain : picture.keyed;
    prepareTexture(texture, !picture.opaque || screen.blending);
    return texture;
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

// SDL's software renderer turns a picture by building a turned copy pixel by
// pixel on every draw. The game turns the same few pictures to the same
// angles frame after frame (arrows, the arm, the ring, stricken birds), so with
// that renderer each turned copy is made once and kept, up to a budget.
struct TurnedPicture {
    SDL_Texture* texture;
    SDL_Rect box;  // the turned picture about its turning point, which lies at (0, 0)
    unsigned lastUse;
};

using TurnKey = std::tuple<int, bool, int, int, double, double>;  // image, transparent, point, scale, radians
std::map<TurnKey, TurnedPicture> turnedPictures;
std::size_t turnedBytes = 0;
unsigned turnDraws = 0;
constexpr std::size_t kTurnedBudgetBytes = 4 << 20;

std::size_t bytesOf(const SDL_Rect& box) {
    return static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h) * 4;
}

void forgetOldestTurn() {
    auto oldest = std::min_element(turnedPictures.begin(), turnedPictures.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    SDL_DestroyTexture(oldest->second.texture);
    turnedBytes -= bytesOf(oldest->second.box);
    turnedPictures.erase(oldest);
}

// The box of the corners turned clockwise about the turning point, with a
// pixel to spare for SDL's rounding.
SDL_Rect turnedBox(const SDL_Rect& cell, int imageX, int imageY, double scale, double radians) {
    double cosine = std::cos(radians);
    double sine = std::sin(radians);
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    for (int cornerX : {0, cell.w}) {
        for (int cornerY : {0, cell.h}) {
            double dx = (cornerX - imageX) * scale;
            double dy = (cornerY - imageY) * scale;
            double x = dx * cosine - dy * sine;
            double y = dx * sine + dy * cosine;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    int boxLeft = static_cast<int>(std::floor(left)) - 1;
    int boxTop = static_cast<int>(std::floor(top)) - 1;
    return {boxLeft, boxTop, static_cast<int>(std::ceil(right)) + 1 - boxLeft,
            static_cast<int>(std::ceil(bottom)) + 1 - boxTop};
}

const TurnedPicture* turnedPicture(const Image& image, int handle, bool transparent, int imageX, int imageY,
                                   double scale, double radians) {
    TurnKey key{handle, transparent, imageX, imageY, scale, radians};
    auto found = turnedPictures.find(key);
    if (found != turnedPictures.end()) {
        found->second.lastUse = ++turnDraws;
        return &found->second;
    }
    SDL_Rect box = turnedBox(image.cell, imageX, imageY, scale, radians);
    SDL_Texture* texture =
        SDL_CreateTexture(screen.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.w, box.h);
    if (texture == nullptr) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(screen.renderer);
    SDL_SetRenderTarget(screen.renderer, texture);
    SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 0);
    SDL_RenderClear(screen.renderer);
    SDL_Texture* source = textureFor(image, transparent);
    // Copied, not blended, so that the turned copy keeps the picture's own alpha.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(source, 255);
    auto s = static_cast<float>(scale);
    SDL_FPoint pivot = {static_cast<float>(imageX) * s, static_cast<float>(imageY) * s};
    SDL_FRect placed = {static_cast<float>(-box.x) - pivot.x, static_cast<float>(-box.y) - pivot.y,
                        static_cast<float>(image.cell.w) * s, static_cast<float>(image.cell.h) * s};
    SDL_RenderCopyExF(screen.renderer, source, &image.cell, &placed, radians * kDegreesPerRadian, &pivot,
                      SDL_FLIP_NONE);
    SDL_SetRenderTarget(screen.renderer, target);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    turnedBytes += bytesOf(box);
    while (turnedBytes > kTurnedBudgetBytes && !turnedPictures.empty()) forgetOldestTurn();
    auto added = turnedPictures.emplace(key, TurnedPicture{texture, box, ++turnDraws});
    return &added.first->second;
}

}  // namespace

void releaseDrawingCaches() {
    for (auto& turned : turnedPictures) SDL_DestroyTexture(turned.second.texture);
    turnedPictures.clear();
    turnedBytes = 0;
}

void prepareTexture(SDL_Texture* texture, bool useAlpha) {
    SDL_SetTextureBlendMode(texture, useAlpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(texture, screen.blending ? screen.weight : 255);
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
    SDL_Rect target = {left, top, entry->cell.w, entry->cell.h};
    SDL_RenderCopy(screen.renderer, sdl::textureFor(*entry, transparent), &entry->cell, &target);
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
    // Our own canvas means a software renderer, which turns pictures slowly.
    if (screen.canvasSurface != nullptr) {
        const sdl::TurnedPicture* turned =
            sdl::turnedPicture(*entry, image, transparent, imageX, imageY, scale, radians);
        if (turned != nullptr) {
            sdl::prepareTexture(turned->texture, true);
            SDL_Rect target = {x + turned->box.x, y + turned->box.y, turned->box.w, turned->box.h};
            SDL_RenderCopy(screen.renderer, turned->texture, nullptr, &target);
            return;
        }
    }
    auto s = static_cast<float>(scale);
    SDL_FPoint pivot = {static_cast<float>(imageX) * s, static_cast<float>(imageY) * s};
    SDL_FRect target = {static_cast<float>(x) - pivot.x, static_cast<float>(y) - pivot.y,
                        static_cast<float>(entry->cell.w) * s, static_cast<float>(entry->cell.h) * s};
    // SDL turns clockwise in degrees, as the game does in radians.
    SDL_RenderCopyExF(screen.renderer, sdl::textureFor(*entry, transparent), &entry->cell, &target,
                      radians * sdl::kDegreesPerRadian, &pivot, SDL_FLIP_NONE);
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
    for (const sdl::Picture& picture : sdl::pictures) {
        SDL_DestroyTexture(picture.keyed);
        if (picture.plain != nullptr) SDL_DestroyTexture(picture.plain);
    }
    sdl::pictures.clear();
    sdl::images.clear();
    sdl::releaseDrawingCaches();
}

}  // namespace kit
