/*
 * Finds translations in the built-in catalogues and keeps the language in use for the whole
 * program. useLanguage settles the code, then the catalogue, then tells the platform layer; from
 * then on `tr` reads the catalogue pointer, where null means the Japanese text is returned as it
 * is.
 */
#include "app/texts.h"

#include <algorithm>
#include <cstring>

#include "app/catalogues.h"
#include "platform/kit.h"

namespace {

constexpr const char* kFallbackLanguage = "en";  // for every system without a catalogue of its own
// Each catalogue gives its language's name as its translation of this one.
constexpr const char* kLanguageName = "日本語";

const Catalogue* catalogueInUse = nullptr;  // null: Japanese
std::string codeInUse = kGameLanguage;

const Catalogue* catalogueOf(const std::string& code) {
    for (int i = 0; i < kCatalogueCount; ++i) {
        if (code == kCatalogues[i].language) return &kCatalogues[i];
    }
    return nullptr;
}

const char* lookUp(const Catalogue& catalogue, const char* japanese) {
    const CatalogueEntry* end = catalogue.entries + catalogue.count;
    // A binary search: the entries must be sorted by the strcmp order of their Japanese text, or
    // texts that are present go unfound.
    const CatalogueEntry* found = std::lower_bound(
        catalogue.entries, end, japanese,
        [](const CatalogueEntry& entry, const char* text) { return std::strcmp(entry.japanese, text) < 0; });
    // The search stops at the first entry not below the text, which may be a neighbour or the end.
    if (found == end || std::strcmp(found->japanese, japanese) != 0) return japanese;
    return found->translation;
}

}  // namespace

const char* tr(const char* japanese) {
    if (catalogueInUse == nullptr) return japanese;
    return lookUp(*catalogueInUse, japanese);
}

std::vector<Language> languages() {
    std::vector<Language> all = {{kGameLanguage, kLanguageName}};
    for (int i = 0; i < kCatalogueCount; ++i) {
        all.push_back({kCatalogues[i].language, lookUp(kCatalogues[i], kLanguageName)});
    }
    return all;
}

std::string languageForSystem(const std::string& systemCode) {
    if (systemCode == kGameLanguage || catalogueOf(systemCode) != nullptr) return systemCode;
    return kFallbackLanguage;
}

void useLanguage(const std::string& code) {
    const bool known = code == kGameLanguage || catalogueOf(code) != nullptr;
    // An unknown code falls to the system's language, and to "en" when that has no catalogue
    // either.
    codeInUse = known ? code : languageForSystem(kit::systemLanguage());
    catalogueInUse = catalogueOf(codeInUse);
    kit::setLanguage(codeInUse.c_str());
}

const std::string& languageInUse() { return codeInUse; }
