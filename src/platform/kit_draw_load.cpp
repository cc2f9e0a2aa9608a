// Loading pictures: PNG files become sprites ready to draw.
// - reading: the size in the PNG's header checked against kLargestPictureSide
//   before anything is decoded, then the pixels as RGBA;
// - keying: pixels of the transparent colour made clear in the keyed copy; a
//   plain copy keeps them where the file has any;
// - sprites: textures of the accelerated renderer, or pixels in our own
//   canvas's order with the columns each row shows;
// - the images table (whole pictures and their cells) and the kit's loading
//   calls.
#include <SDL_image.h>

#include <vector>

#include "platform/kit.h"
#include "platform/kit_draw.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// One loaded file. `plain` keeps the transparent colour visible; it exists
// only when the file holds pixels of that colour, otherwise `keyed` serves
// both kinds of draw. A picture the game draws into (makeScreenImage) on our
// own canvas has a software renderer of its own, for the fills and lines.
struct Picture {
    Sprite keyed;
    Sprite plain;
    SDL_Renderer* drawnBy = nullptr;
};

// While the game draws into a picture: the screen's own canvas and renderer.
SDL_Surface* screenCanvas = nullptr;
SDL_Renderer* screenRenderer = nullptr;

std::vector<Picture> pictures;
std::vector<Image> images;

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
    const WholeFile whole(path);
    SDL_RWops* file = whole.open();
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

}  // namespace

const Image* findImage(int image) {
    if (image < 0 || image >= static_cast<int>(images.size())) return nullptr;
    return &images[image];
}

const Sprite& spriteFor(const Image& image, bool transparent) {
    const Picture& picture = pictures[image.picture];
    return !transparent && !isEmpty(picture.plain) ? picture.plain : picture.keyed;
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

void freeSprite(Sprite& sprite) {
    if (sprite.texture != nullptr) SDL_DestroyTexture(sprite.texture);
    if (sprite.pixels != nullptr) SDL_FreeSurface(sprite.pixels);
    sprite = Sprite();
}

}  // namespace kit::sdl

namespace kit {

using sdl::screen;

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

int makeScreenImage() {
    if (screen.renderer == nullptr) return -1;
    sdl::Picture picture;
    picture.keyed.opaque = true;
    if (screen.canvasSurface != nullptr) {
        SDL_Surface* pixels =
            SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, screen.canvasSurface->format->format);
        SDL_Renderer* renderer = pixels != nullptr ? SDL_CreateSoftwareRenderer(pixels) : nullptr;
        if (renderer == nullptr) {
            SDL_FreeSurface(pixels);
            return -1;
        }
        picture.keyed.pixels = pixels;
        picture.keyed.shownColumns.assign(static_cast<std::size_t>(screen.height), {0, screen.width});
        picture.drawnBy = renderer;
    } else {
        Uint32 format = 0;
        SDL_QueryTexture(screen.canvas, &format, nullptr, nullptr, nullptr);
        picture.keyed.texture =
            SDL_CreateTexture(screen.renderer, format, SDL_TEXTUREACCESS_TARGET, screen.width, screen.height);
        if (picture.keyed.texture == nullptr) return -1;
        SDL_SetTextureBlendMode(picture.keyed.texture, SDL_BLENDMODE_NONE);
    }
    sdl::pictures.push_back(picture);
    const int image = sdl::addImage(static_cast<int>(sdl::pictures.size()) - 1, {0, 0, screen.width, screen.height});
    drawIntoImage(image);
    fillBox(0, 0, screen.width, screen.height, color(0, 0, 0));
    drawOnScreen();
    return image;
}

void drawIntoImage(int image) {
    const sdl::Image* entry = sdl::findImage(image);
    if (entry == nullptr) return;
    drawOnScreen();
    sdl::paintPendingFill();
    const sdl::Picture& picture = sdl::pictures[static_cast<std::size_t>(entry->picture)];
    if (picture.drawnBy != nullptr) {
        SDL_RenderFlush(screen.renderer);
        sdl::screenCanvas = screen.canvasSurface;
        sdl::screenRenderer = screen.renderer;
        screen.canvasSurface = picture.keyed.pixels;
        screen.renderer = picture.drawnBy;
    } else if (picture.keyed.texture != nullptr) {
        SDL_SetRenderTarget(screen.renderer, picture.keyed.texture);
    }
}

void drawOnScreen() {
    if (sdl::screenRenderer != nullptr) {
        sdl::paintPendingFill();
        SDL_RenderFlush(screen.renderer);
        screen.canvasSurface = sdl::screenCanvas;
        screen.renderer = sdl::screenRenderer;
        sdl::screenCanvas = nullptr;
        sdl::screenRenderer = nullptr;
    } else if (screen.canvas != nullptr) {
        SDL_SetRenderTarget(screen.renderer, screen.canvas);
    }
}

void releaseAllImages() {
    drawOnScreen();
    for (sdl::Picture& picture : sdl::pictures) {
        if (picture.drawnBy != nullptr) SDL_DestroyRenderer(picture.drawnBy);
        sdl::freeSprite(picture.keyed);
        sdl::freeSprite(picture.plain);
    }
    sdl::pictures.clear();
    sdl::images.clear();
    sdl::releaseDrawingCaches();
}

}  // namespace kit
