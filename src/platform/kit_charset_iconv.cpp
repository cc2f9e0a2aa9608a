// Shift-JIS texts into UTF-8 through iconv.
#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// iconv_open's failure value doubles as "not opened yet", so toUtf8 opens the converter at its
// first call and keeps it.
iconv_t converter = reinterpret_cast<iconv_t>(-1);
// Holds the last result: the pointer toUtf8 returns lies in here, valid until the next call or
// closeConverter.
std::string converted;

}  // namespace

const char* toUtf8(const char* text, std::size_t bytes) {
    if (converter == reinterpret_cast<iconv_t>(-1)) converter = iconv_open("UTF-8", "CP932");
    // musl's iconv (the page's C library) knows no CP932, but its Shift_JIS
    // holds every character the game writes.
    if (converter == reinterpret_cast<iconv_t>(-1)) converter = iconv_open("UTF-8", "SHIFT_JIS");
    converted.clear();
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        converted.assign(text, bytes);
        return converted.c_str();
    }
    // The converter outlives each call, so state left by the previous text is cleared.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    std::size_t inLeft = bytes;
    char chunk[256];
    while (inLeft > 0) {
        char* out = chunk;
        std::size_t outLeft = sizeof chunk;
        std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        converted.append(chunk, sizeof chunk - outLeft);
        if (result != static_cast<std::size_t>(-1)) continue;
        // The chunk is full; its bytes are already appended and `in` has advanced.
        if (errno == E2BIG) continue;
        // The text ends inside a character: the cut lead byte is dropped.
        if (errno == EINVAL) break;
        // Skipping one bad byte keeps the loop moving.
        converted.push_back('?');
        ++in;
        --inLeft;
    }
    return converted.c_str();
}

void closeConverter() {
    if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
    converter = reinterpret_cast<iconv_t>(-1);
    std::string().swap(converted);
}

}  // namespace kit::sdl
