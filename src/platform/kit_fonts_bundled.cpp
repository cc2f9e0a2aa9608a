// Faces shipped with the game in fonts/ beside the program, where the system
// cannot be asked for Japanese faces by name.
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

struct BundledFace {
    const char* family;
    const char* file;
};

// The gothic comes first: it is what a face that is not here falls to.
constexpr BundledFace kFaces[] = {
    {"IPAGothic", "ipag.ttf"},
    {"RocknRoll One", "RocknRollOne-Regular.ttf"},
};
constexpr int kProbeSize = 16;

std::string programFolder() {
    char* base = SDL_GetBasePath();
    std::string folder = base != nullptr ? base : "";
    SDL_free(base);
    return folder;
}

// A face file that is missing or not a font is the player's to mend, like a
// missing picture: say which, then end. The faces come before the player's
// settings, so the message is in both of the game's languages.
[[noreturn]] void failFontFile(const char* file) {
    std::string message = std::string("フォント読み込みエラー\nCannot load a font\n\nfile = fonts/") + file;
    reportError("エラー", message.c_str());
    std::exit(1);
}

// Whether the file opens as a font; asked before the kit starts SDL_ttf too.
bool opensAsFont(const std::string& path) {
    if (TTF_Init() != 0) return false;
    TTF_Font* probe = TTF_OpenFont(path.c_str(), kProbeSize);
    if (probe != nullptr) TTF_CloseFont(probe);
    TTF_Quit();
    return probe != nullptr;
}

}  // namespace

// One file per face: the thickness is drawn as bold where asked.
bool findFace(const char* family, [[maybe_unused]] int thickness, bool exact, FaceFile& found) {
    const BundledFace* face = exact ? nullptr : &kFaces[0];
    for (const BundledFace& bundled : kFaces) {
        if (SDL_strcasecmp(bundled.family, family) == 0) face = &bundled;
    }
    if (face == nullptr) return false;
    found.path = programFolder() + "fonts/" + face->file;
    found.index = 0;
    found.bold = false;
    found.japanese = true;
    if (!opensAsFont(found.path)) failFontFile(face->file);
    return true;
}

void closeFontLookup() {}

}  // namespace kit::sdl
