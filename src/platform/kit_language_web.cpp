// The page's language: the browser's first choice, and the page's own lines
// (hints, labels) shown in the game's.
#include <emscripten.h>

#include <cstdlib>

#include "platform/kit_sdl.h"

namespace {

// A string the page allocates for the program, which frees it.
EM_JS(char*, browserLanguage, (), {
    const language = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    return stringToNewUTF8(language);
});

EM_JS(void, showPageLanguage, (const char* code), {
    if (typeof usePageLanguage === "function") usePageLanguage(UTF8ToString(code));
});

}  // namespace

namespace kit {

std::string systemLanguage() {
    char* language = browserLanguage();
    const std::string code = sdl::languageOfLocale(language);
    free(language);
    return code;
}

void setLanguage(const char* code) { showPageLanguage(code); }

}  // namespace kit
