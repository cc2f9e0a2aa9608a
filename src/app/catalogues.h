// The translations of the game's texts, one catalogue a language, made at
// build time from the translators' files in po/ (tools/po-tables).
#pragma once

struct CatalogueEntry {
    const char* japanese;     // the text as the game writes it
    const char* translation;  // in the catalogue's language
};

struct Catalogue {
    const char* language;           // its code, as the file is named: "en"
    const CatalogueEntry* entries;  // in the order of their Japanese bytes
    int count;
};

extern const Catalogue kCatalogues[];
extern const int kCatalogueCount;
