// Shift-JIS texts into UTF-8 through Windows' own code page 932.
#include <windows.h>

#include <string>

#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

constexpr UINT kShiftJis = 932;

std::string converted;

// Appends one character of `bytes` bytes; false when code page 932 has none.
bool appendCharacter(const char* text, int bytes) {
    wchar_t wide[2];
    int units = MultiByteToWideChar(kShiftJis, MB_ERR_INVALID_CHARS, text, bytes, wide, 2);
    if (units <= 0) return false;
    char utf8[8];
    int length = WideCharToMultiByte(CP_UTF8, 0, wide, units, utf8, sizeof utf8, nullptr, nullptr);
    if (length <= 0) return false;
    converted.append(utf8, static_cast<std::size_t>(length));
    return true;
}

}  // namespace

// A character at a time, so that an unknown byte becomes '?' and a cut lead
// byte is dropped, as with iconv on the other platforms.
const char* toUtf8(const char* text, std::size_t bytes) {
    converted.clear();
    std::size_t at = 0;
    while (at < bytes) {
        bool lead = IsDBCSLeadByteEx(kShiftJis, static_cast<BYTE>(text[at])) != 0;
        if (lead && at + 1 == bytes) break;
        int length = lead ? 2 : 1;
        if (appendCharacter(text + at, length)) {
            at += static_cast<std::size_t>(length);
        } else {
            converted.push_back('?');
            ++at;
        }
    }
    return converted.c_str();
}

void closeConverter() { std::string().swap(converted); }

}  // namespace kit::sdl
