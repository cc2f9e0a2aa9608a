// Windows' language: the one the player's own Windows is shown in.
#include <windows.h>

#include "platform/kit_sdl.h"

namespace kit {

std::string systemLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
        return "";
    }
    // "ja-JP": letters and a dash, ASCII all.
    std::string ascii;
    for (const wchar_t* c = name; *c != L'\0' && *c < 0x80; ++c) ascii += static_cast<char>(*c);
    return sdl::languageOfLocale(ascii.c_str());
}

// The desktop shows no lines of its own around the picture.
void setLanguage(const char*) {}

}  // namespace kit
