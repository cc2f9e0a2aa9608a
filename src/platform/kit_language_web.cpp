// The page's language: the browser's first choice, and the page's own lines
// (hints, labels) shown in the game's.
#include <emscripten.h>

#include <cctype>

#include "platform/kit.h"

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
    // "ja", "en-US": the letters before the region.
    std::string code;
    for (const char* c = language; std::isalpha(static_cast<unsigned char>(*c)) != 0; ++c) {
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    free(language);
    return code;
}

void setLanguage(const char* code) { showPageLanguage(code); }

}  // namespace kit
