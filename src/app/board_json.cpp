/*
 * Pulls single fields and the list of entries out of a JSON text in one forward walk, without
 * building a tree. Each public function starts a Reader at offset 0; findField leaves it standing
 * before the wanted value, which the caller then reads by its type. For the list, each object is
 * cut out as text of its own and searched again from its start for every field.
 */
#include "app/board_json.h"

#include <cstdlib>

namespace {

// Walks the JSON text a value at a time. Strings are read whole wherever
// they stand, so a player's name never passes for a field.
struct Reader {
    // Held by reference, so the text must outlive the reader.
    const std::string& json;
    std::size_t at;

    void skipSpace() {
        while (at < json.size() && (json[at] == ' ' || json[at] == '\t' || json[at] == '\r' || json[at] == '\n')) ++at;
    }

    // On a mismatch only white space is consumed, so a caller can try another character next, or
    // ignore the result where a comma is optional.
    bool take(char expected) {
        skipSpace();
        if (at >= json.size() || json[at] != expected) return false;
        ++at;
        return true;
    }

    bool peek(char expected) {
        skipSpace();
        return at < json.size() && json[at] == expected;
    }

    // For example 0xe9 takes two bytes: 0xc0 | 3 gives 0xc3, then 0x80 | 0x29 gives 0xa9.
    void appendUtf8(std::string& text, unsigned long code) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xc0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xe0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            text += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            text += static_cast<char>(0xf0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            text += static_cast<char>(0x80 | (code & 0x3f));
        }
    }

    unsigned long hexUnit() {
        // With fewer than four bytes left, the Unicode replacement character stands in and the
        // position stays put.
        if (at + 4 > json.size()) return 0xfffd;
        unsigned long code = std::strtoul(json.substr(at, 4).c_str(), nullptr, 16);
        at += 4;
        return code;
    }

    // A string, the opening quote next; false when there is none.
    bool string(std::string& text) {
        if (!take('"')) return false;
        text.clear();
        while (at < json.size() && json[at] != '"') {
            char byte = json[at++];
            if (byte != '\\' || at >= json.size()) {
                text += byte;
                continue;
            }
            char escaped = json[at++];
            if (escaped == 'u') {
                unsigned long code = hexUnit();
                // A character past the first 65536 comes as two halves.
                if (code >= 0xd800 && code < 0xdc00 && json.compare(at, 2, "\\u") == 0) {
                    at += 2;
                    code = 0x10000 + ((code - 0xd800) << 10) + (hexUnit() - 0xdc00);
                }
                appendUtf8(text, code);
                continue;
            }
            const std::string from = "nrtbf";
            const std::string to = "\n\r\t\b\f";
            std::size_t which = from.find(escaped);
            // The two strings pair up by position; an escape in neither, such as a quote,
            // backslash or slash, stands for itself.
            text += which == std::string::npos ? escaped : to[which];
        }
        // Fails when the text ran out before a closing quote; the part read so far is then left in
        // `text`.
        return take('"');
    }

    // Any value, passed over.
    bool skipValue() {
        skipSpace();
        if (at >= json.size()) return false;
        std::string ignored;
        if (json[at] == '"') return string(ignored);
        if (json[at] == '{' || json[at] == '[') {
            const char close = json[at] == '{' ? '}' : ']';
            ++at;
            while (!take(close)) {
                if (close == '}' && !(string(ignored) && take(':'))) return false;
                if (!skipValue()) return false;
                take(',');
            }
            return true;
        }
        while (at < json.size() && json[at] != ',' && json[at] != '}' && json[at] != ']') ++at;
        return true;
    }

    // Inside the object whose '{' is next: stops before the value of `key`;
    // false when the object has no such field.
    bool findField(const std::string& key) {
        if (!take('{')) return false;
        std::string name;
        // Nested values are passed over whole, so only this object's own keys are compared, and
        // the first of duplicates wins. At the closing brace string() fails and ends the loop.
        while (string(name) && take(':')) {
            if (name == key) return true;
            if (!skipValue()) return false;
            take(',');
        }
        return false;
    }
};

}  // namespace

std::string jsonText(const std::string& json, const std::string& key) {
    Reader reader{json, 0};
    std::string text;
    if (!reader.findField(key) || !reader.string(text)) return "";
    return text;
}

int jsonNumber(const std::string& json, const std::string& key) {
    Reader reader{json, 0};
    if (!reader.findField(key)) return 0;
    reader.skipSpace();
    // atoi stops at the comma or brace after the digits; a quoted number or null gives 0.
    return std::atoi(json.c_str() + reader.at);
}

std::vector<BoardEntry> readBoardEntries(const std::string& json) {
    std::vector<BoardEntry> entries;
    Reader reader{json, 0};
    if (!reader.findField("entries") || !reader.take('[')) return entries;
    while (reader.peek('{')) {
        const std::size_t start = reader.at;
        // An object cut short ends the list, keeping the entries already read.
        if (!reader.skipValue()) break;
        const std::string object = json.substr(start, reader.at - start);
        entries.push_back({jsonNumber(object, "rank"), jsonText(object, "name"), jsonNumber(object, "score"),
                           jsonText(object, "id")});
        reader.take(',');
    }
    return entries;
}
