// Faces found among the desktop's fonts through fontconfig.
#include <fontconfig/fontconfig.h>

#include "platform/kit_sdl.h"

namespace kit::sdl {

// The face file fontconfig picks for `family` in Japanese. With `exact`, only
// a face of that very family will do.
bool findFace(const char* family, int thickness, bool exact, FaceFile& found) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // Without the language a missing family falls to a face with no kana.
    FcLangSet* japanese = FcLangSetCreate();
    FcLangSetAdd(japanese, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, japanese);
    FcLangSetDestroy(japanese);
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(thickness * 100));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    bool ok = !exact;
    FcChar8* name = nullptr;
    for (int i = 0; exact && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) {
            ok = true;
        }
    }
    FcChar8* file = nullptr;
    if (ok && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        found.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        found.bold = weight >= FC_WEIGHT_DEMIBOLD;
        // Not fontconfig's "ja", which asks for thousands of kanji that a
        // pop face such as RocknRoll One leaves out; a kana of each kind and
        // a common kanji tell a Japanese face from a Latin one.
        FcCharSet* characters = nullptr;
        found.japanese = FcPatternGetCharSet(match, FC_CHARSET, 0, &characters) == FcResultMatch;
        for (FcChar32 character : {0x3042u, 0x30A2u, 0x65E5u}) {
            found.japanese = found.japanese && FcCharSetHasChar(characters, character) == FcTrue;
        }
    } else {
        ok = false;
    }
    FcPatternDestroy(match);
    return ok;
}

void closeFontLookup() { FcFini(); }

}  // namespace kit::sdl
