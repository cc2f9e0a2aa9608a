// The Linux desktop's language: the locale's, as the C library looks it up
// for messages.
#include <cctype>
#include <cstdlib>

#include "platform/kit.h"

namespace kit {

std::string systemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        // "ja_JP.UTF-8", "en_GB@euro", "C", "POSIX": the letters before the territory.
        std::string code;
        for (const char* c = value; std::isalpha(static_cast<unsigned char>(*c)) != 0; ++c) {
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
        return code == "c" || code == "posix" ? "" : code;
    }
    return "";
}

// The desktop shows no lines of its own around the picture.
void setLanguage(const char*) {}

}  // namespace kit
