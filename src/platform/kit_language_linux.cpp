// The Linux desktop's language: the locale's, as the C library looks it up
// for messages.
#include <cstdlib>

#include "platform/kit_sdl.h"

namespace kit {

std::string systemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return sdl::languageOfLocale(value);
    }
    return "";
}

// The desktop shows no lines of its own around the picture.
void setLanguage(const char*) {}

}  // namespace kit
