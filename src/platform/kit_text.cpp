// Fonts and text drawn from a cache of rendered lines; where the face files
// come from is the platform's (findFace).
// - fonts: a face picked by family and thickness, opened at the point size
//   whose cell height comes nearest the asked height;
// - lines: converted from Shift-JIS, rendered once with their edge, kept by
//   hash of text, font and colour, the longest unused dropped first;
// - checks for the start (a face with Japanese glyphs) and the kit's text
//   calls.
#include <SDL_ttf.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// Stands in for the game's pop face where that is not installed.
constexpr const char* kPopFace = "RocknRoll One";
// A gothic face for the default font, in order of preference.
constexpr const char* kGothicFaces[] = {"ＭＳ ゴシック", "IPAGothic", "Noto Sans CJK JP"};
std::vector<const char*> gothicFaces() { return {std::begin(kGothicFaces), std::end(kGothicFaces)}; }
constexpr int kDefaultFontSize = 16;
constexpr int kDefaultFontThickness = 6;
constexpr int kBoldThickness = 6;
constexpr int kEdgeWidth = 1;  // pixels of black around the letters of an edged font

struct Font {
    TTF_Font* fill;
    TTF_Font* edge;  // null unless edged: the same face with a one-pixel outline
    bool antialiased;
    std::string file;
    int size;  // pixels a line, as the game asked
};

// A rendered line of text. The edge picture is one pixel larger on every side.
struct CachedText {
    std::uint64_t hash = 0;
    int font = -1;
    Color color = 0;
    std::string bytes;
    bool utf8 = false;  // the bytes are UTF-8 rather than Shift-JIS
    Sprite picture;     // the fill, over its edge when the font has one
    int edgeWidth = 0;  // the edge reaches this far left of and above the text
    int lastUse = 0;
};

constexpr int kCachedTexts = 256;

std::vector<Font> fonts;
int defaultFont = -1;
// The face files of the open fonts, each read whole once where faces are.
std::map<std::string, WholeFile> faceFiles;
CachedText cache[kCachedTexts];
int useClock = 0;
int renders = 0;

TTF_Font* openFace(const FaceFile& face, int points) {
    if (!facesReadWhole()) return TTF_OpenFontIndex(face.path.c_str(), points, face.index);
    const WholeFile& file = faceFiles.try_emplace(face.path, face.path.c_str()).first->second;
    SDL_RWops* stream = file.open();
    return stream != nullptr ? TTF_OpenFontIndexRW(stream, 1, points, face.index) : nullptr;
}

// The point size whose cell height comes nearest `size` pixels.
int pointSizeFor(const FaceFile& face, int size) {
    TTF_Font* font = openFace(face, size);
    if (font == nullptr) return 0;
    int height = TTF_FontHeight(font);
    int guess = height > 0 ? (size * size + height / 2) / height : size;
    int best = size;
    int bestError = -1;
    for (int points = guess - 1; points <= guess + 1; ++points) {
        if (points < 1 || TTF_SetFontSize(font, points) != 0) continue;
        int error = std::abs(TTF_FontHeight(font) - size);
        if (bestError < 0 || error < bestError) {
            bestError = error;
            best = points;
        }
    }
    TTF_CloseFont(font);
    return best;
}

// The first of the families that is installed, else the face fontconfig
// offers in their place.
bool pickFace(const std::vector<const char*>& families, int thickness, FaceFile& face) {
    for (const char* family : families) {
        if (findFace(family, thickness, true, face)) return true;
    }
    return findFace(families.front(), thickness, false, face);
}

int openFont(const std::vector<const char*>& families, int size, int thickness, int type) {
    if (TTF_WasInit() == 0 || size <= 0) return -1;
    FaceFile face;
    if (!pickFace(families, thickness, face) || !face.japanese) return -1;
    int points = pointSizeFor(face, size);
    TTF_Font* fill = points > 0 ? openFace(face, points) : nullptr;
    if (fill == nullptr) return -1;
    // Outlining is set once on a font of its own: switching it on and off
    // would flush the glyph cache at every draw.
    TTF_Font* edge = nullptr;
    if ((type & kFontEdged) != 0) {
        edge = openFace(face, points);
        if (edge != nullptr) TTF_SetFontOutline(edge, kEdgeWidth);
    }
    int style = thickness >= kBoldThickness && !face.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    TTF_SetFontStyle(fill, style);
    if (edge != nullptr) TTF_SetFontStyle(edge, style);
    fonts.push_back({fill, edge, (type & kFontAntialiased) != 0, face.path, size});
    return static_cast<int>(fonts.size()) - 1;
}

const Font* findFont(int font) {
    if (font < 0 || font >= static_cast<int>(fonts.size())) return nullptr;
    return &fonts[font];
}

void forget(CachedText& entry) {
    freeSprite(entry.picture);
    entry = CachedText();
}

std::uint64_t hashText(const char* text, std::size_t bytes, int font, Color color, bool utf8) {
    std::uint64_t hash = 1469598103934665603u;
    auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211u; };
    for (std::size_t i = 0; i < bytes; ++i) mix(static_cast<unsigned char>(text[i]));
    mix(static_cast<std::uint64_t>(font));
    mix(color);
    mix(utf8 ? 1 : 0);
    return hash;
}

SDL_Surface* render(const Font& font, TTF_Font* face, const char* utf8, SDL_Color color) {
    return font.antialiased ? TTF_RenderUTF8_Blended(face, utf8, color) : TTF_RenderUTF8_Solid(face, utf8, color);
}

// One picture for the line: the fill laid over its black edge once here,
// rather than both blended into the frame every time the line is drawn.
Sprite renderLine(const Font& font, const char* utf8, SDL_Color color) {
    SDL_Surface* line = render(font, font.fill, utf8, color);
    if (line == nullptr) return Sprite();
    if (font.edge != nullptr) {
        SDL_Surface* edge = render(font, font.edge, utf8, {0, 0, 0, 255});
        if (edge == nullptr) {
            SDL_FreeSurface(line);
            return Sprite();
        }
        SDL_Rect fillPlace = {kEdgeWidth, kEdgeWidth, line->w, line->h};
        SDL_BlitSurface(line, nullptr, edge, &fillPlace);
        SDL_FreeSurface(line);
        line = edge;
    }
    Sprite picture = makeSprite(line, false);
    SDL_FreeSurface(line);
    return picture;
}

// A line the face cannot draw whole, where the system's fonts can.
Sprite systemLine(const Font& font, const char* utf8, SDL_Color color) {
    SDL_Surface* line = renderWithSystemFonts(utf8, font.size, color);
    if (line == nullptr) return renderLine(font, utf8, color);
    Sprite picture = makeSprite(line, false);
    SDL_FreeSurface(line);
    return picture;
}

// The rendered line, from the cache when it was drawn lately.
const CachedText* renderedText(const char* text, int font, Color color, bool utf8) {
    const Font* entry = findFont(font);
    std::size_t bytes = std::strlen(text);
    if (entry == nullptr || bytes == 0 || screen.renderer == nullptr) return nullptr;
    std::uint64_t hash = hashText(text, bytes, font, color, utf8);
    ++useClock;
    int oldest = 0;
    for (int i = 0; i < kCachedTexts; ++i) {
        CachedText& cached = cache[i];
        if (cached.hash == hash && cached.font == font && cached.color == color && cached.utf8 == utf8 &&
            cached.bytes.size() == bytes && std::memcmp(cached.bytes.data(), text, bytes) == 0) {
            cached.lastUse = useClock;
            return &cached;
        }
        if (cached.lastUse < cache[oldest].lastUse) oldest = i;
    }
    CachedText& fresh = cache[oldest];
    forget(fresh);
    const char* shown = utf8 ? text : toUtf8(text, bytes);
    SDL_Color fill = {static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8), static_cast<Uint8>(color), 255};
    fresh.picture =
        utf8 && !fontHasGlyphs(font, text) ? systemLine(*entry, text, fill) : renderLine(*entry, shown, fill);
    fresh.edgeWidth = entry->edge != nullptr ? kEdgeWidth : 0;
    ++renders;
    if (isEmpty(fresh.picture)) {
        forget(fresh);
        return nullptr;
    }
    fresh.hash = hash;
    fresh.font = font;
    fresh.color = color;
    fresh.utf8 = utf8;
    fresh.bytes.assign(text, bytes);
    fresh.lastUse = useClock;
    return &fresh;
}

}  // namespace

bool requireJapaneseFace() {
    FaceFile face;
    if (pickFace(gothicFaces(), kDefaultFontThickness, face) && face.japanese) return true;
    reportError(u8"エラー",
                u8"日本語のフォントが見つかりません\n\n"
                "No font with Japanese letters is installed.\n"
                "Install fonts-rocknroll or fonts-ipafont-gothic:\n"
                "sudo apt-get install fonts-rocknroll fonts-ipafont-gothic");
    return false;
}

TTF_Font* openMessageFont(int size) {
    FaceFile face;
    if (!pickFace(gothicFaces(), kDefaultFontThickness, face)) return nullptr;
    int points = pointSizeFor(face, size);
    return points > 0 ? openFace(face, points) : nullptr;
}

int textRenders() { return renders; }

bool fontHasGlyphs(int font, const char* utf8) {
    const Font* entry = findFont(font);
    if (entry == nullptr) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        Uint32 code = *p;
        int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        if (extra > 0) code &= 0x3Fu >> extra;
        ++p;
        for (int i = 0; i < extra && *p != 0; ++i, ++p) code = (code << 6) | (*p & 0x3Fu);
        if (TTF_GlyphIsProvided32(entry->fill, code) == 0) return false;
    }
    return true;
}

const char* fontFile(int font) {
    const Font* entry = findFont(font);
    return entry == nullptr ? "" : entry->file.c_str();
}

}  // namespace kit::sdl

namespace kit {

int createFont(const char* face, int size, int thickness, int type) {
    std::string name = sdl::toUtf8(face, std::strlen(face));
    return sdl::openFont({name.c_str(), sdl::kPopFace}, size, thickness, type);
}

int textWidth(const char* text, int bytes, int font) {
    const sdl::Font* entry = sdl::findFont(font);
    if (entry == nullptr || bytes <= 0) return 0;
    int width = 0;
    TTF_SizeUTF8(entry->fill, sdl::toUtf8(text, static_cast<std::size_t>(bytes)), &width, nullptr);
    return width;
}

int textWidthUtf8(const char* text, int font) {
    const sdl::Font* entry = sdl::findFont(font);
    if (entry == nullptr || *text == '\0') return 0;
    const int system = sdl::fontHasGlyphs(font, text) ? 0 : sdl::widthWithSystemFonts(text, entry->size);
    if (system > 0) return system;
    int width = 0;
    TTF_SizeUTF8(entry->fill, text, &width, nullptr);
    return width;
}

namespace sdl {

void drawTextLine(int x, int y, const char* text, Color color, int font, bool utf8) {
    const CachedText* line = renderedText(text, font, color, utf8);
    if (line == nullptr) return;
    Size size = spriteSize(line->picture);
    drawSprite(line->picture, {0, 0, size.width, size.height}, x - line->edgeWidth, y - line->edgeWidth);
}

}  // namespace sdl

void drawText(int x, int y, const char* text, Color color, int font) {
    sdl::drawTextLine(x, y, text, color, font, false);
}

void drawTextUtf8(int x, int y, const char* text, Color color, int font) {
    sdl::drawTextLine(x, y, text, color, font, true);
}

void drawFormattedText(int x, int y, Color color, int font, const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    if (static_cast<std::size_t>(length) < sizeof text) {
        drawText(x, y, text, color, font);
        return;
    }
    std::vector<char> longer(static_cast<std::size_t>(length) + 1);
    va_start(arguments, format);
    std::vsnprintf(longer.data(), longer.size(), format, arguments);
    va_end(arguments);
    drawText(x, y, longer.data(), color, font);
}

void drawDefaultText(int x, int y, const char* text, Color color) {
    if (sdl::defaultFont < 0) {
        sdl::defaultFont = sdl::openFont(sdl::gothicFaces(), sdl::kDefaultFontSize, sdl::kDefaultFontThickness, 0);
    }
    drawText(x, y, text, color, sdl::defaultFont);
}

void releaseAllFonts() {
    for (sdl::CachedText& entry : sdl::cache) sdl::forget(entry);
    for (const sdl::Font& font : sdl::fonts) {
        TTF_CloseFont(font.fill);
        if (font.edge != nullptr) TTF_CloseFont(font.edge);
    }
    sdl::fonts.clear();
    sdl::faceFiles.clear();
    sdl::defaultFont = -1;
}

}  // namespace kit
