// The game's texts in the player's language. The game is written in
// Japanese, its own language; every text a player reads passes through `tr`,
// which gives the text of the language in use, or the Japanese where the
// catalogue has none.
#pragma once

#include <string>
#include <vector>

// The Japanese text's translation; the text itself in Japanese, or when the
// catalogue lacks it.
const char* tr(const char* japanese) __attribute__((format_arg(1)));
// Marks a text kept in a table to be passed through `tr` where it is shown,
// so that the catalogues' tools find it.
constexpr const char* trLater(const char* japanese) { return japanese; }

constexpr const char* kGameLanguage = "ja";

struct Language {
    std::string code;  // "ja", "en"
    std::string name;  // in its own language, as the settings list it
};

// The game's own language first, then each catalogue's.
std::vector<Language> languages();
// The language for a system set to `systemCode` (an ISO 639 code, or empty
// when unknown): Japanese for Japanese, a catalogue's where there is one,
// English for everything else.
std::string languageForSystem(const std::string& systemCode);
// Switches every text to the language; an unknown code is the system's.
void useLanguage(const std::string& code);
const std::string& languageInUse();
