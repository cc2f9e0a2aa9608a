// Windows' language: the one the player's own Windows is shown in.
#include <windows.h>

#include <cctype>

#include "platform/kit.h"

namespace kit {

std::string systemLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
        return "";
    }
    // "ja-JP", "en-US": the letters before the region.
    std::string code;
    for (const wchar_t* c = name; (*c >= L'a' && *c <= L'z') || (*c >= L'A' && *c <= L'Z'); ++c) {
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return code;
}

// The desktop shows no lines of its own around the picture.
void setLanguage(const char*) {}

}  // namespace kit
