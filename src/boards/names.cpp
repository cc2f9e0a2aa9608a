// A name is 1 to 16 characters of valid UTF-8 after trimming, Japanese as
// welcome as Latin; none of them may be invisible or turn the text around.
#include "boards/names.h"

#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kLongestName = 16;  // characters, not bytes

struct Range {
    char32_t first;
    char32_t last;
};

// Spaces trimmed from both ends; between words they stay.
constexpr Range kSpaces[] = {{0x20, 0x20},     {0xa0, 0xa0},     {0x1680, 0x1680}, {0x2000, 0x200a},
                             {0x202f, 0x202f}, {0x205f, 0x205f}, {0x3000, 0x3000}};

// Control characters, line and paragraph separators, and the format
// characters (Unicode's Cf): soft hyphens, zero widths, joiners and every
// mark and override that changes the direction of the text after it.
constexpr Range kRefused[] = {{0x0, 0x1f},        {0x7f, 0x9f},       {0xad, 0xad},       {0x600, 0x605},
                              {0x61c, 0x61c},     {0x6dd, 0x6dd},     {0x70f, 0x70f},     {0x890, 0x891},
                              {0x8e2, 0x8e2},     {0x180e, 0x180e},   {0x200b, 0x200f},   {0x2028, 0x202e},
                              {0x2060, 0x2064},   {0x2066, 0x206f},   {0xfeff, 0xfeff},   {0xfff9, 0xfffb},
                              {0x110bd, 0x110bd}, {0x110cd, 0x110cd}, {0x13430, 0x1343f}, {0x1bca0, 0x1bca3},
                              {0x1d173, 0x1d17a}, {0xe0001, 0xe0001}, {0xe0020, 0xe007f}};

template <std::size_t N>
bool isIn(const Range (&ranges)[N], char32_t character) {
    for (const Range& range : ranges) {
        if (character >= range.first && character <= range.last) return true;
    }
    return false;
}

// The code points of `text` with where each starts; false when it is not
// UTF-8 as the standard allows it (no overlong forms, no surrogates).
bool decodeUtf8(const std::string& text, std::vector<char32_t>& characters, std::vector<std::size_t>& starts) {
    std::size_t place = 0;
    while (place < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[place]);
        int more = 0;
        char32_t character = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            character = lead;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            more = 1;
            character = lead & 0x1fu;
            least = 0x80;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            more = 2;
            character = lead & 0x0fu;
            least = 0x800;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            more = 3;
            character = lead & 0x07u;
            least = 0x10000;
        } else {
            return false;
        }
        if (place + static_cast<std::size_t>(more) >= text.size() && more > 0) return false;
        for (int i = 1; i <= more; ++i) {
            const auto next = static_cast<std::uint8_t>(text[place + static_cast<std::size_t>(i)]);
            if ((next & 0xc0) != 0x80) return false;
            character = character << 6 | (next & 0x3fu);
        }
        if (character < least || character > 0x10ffff || (character >= 0xd800 && character <= 0xdfff)) return false;
        characters.push_back(character);
        starts.push_back(place);
        place += static_cast<std::size_t>(more) + 1;
    }
    starts.push_back(text.size());
    return true;
}

}  // namespace

std::string checkName(const std::string& given, std::string& name) {
    std::vector<char32_t> characters;
    std::vector<std::size_t> starts;
    if (!decodeUtf8(given, characters, starts)) return "the name is not valid UTF-8";
    std::size_t first = 0;
    std::size_t end = characters.size();
    while (first < end && isIn(kSpaces, characters[first])) ++first;
    while (end > first && isIn(kSpaces, characters[end - 1])) --end;
    if (first == end) return "the name is empty";
    if (end - first > kLongestName) return "the name is longer than 16 characters";
    for (std::size_t i = first; i < end; ++i) {
        if (isIn(kRefused, characters[i])) return "the name holds a control or invisible character";
    }
    name = given.substr(starts[first], starts[end] - starts[first]);
    return "";
}
