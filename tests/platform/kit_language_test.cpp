// The system's language as the desktop reads it from the locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit.h"

namespace {

// Each row puts the three variables into the process's own environment, asks kit::systemLanguage()
// and compares the answer, so the values found at the start are saved first and restored last.
TEST(SystemLanguage, TheFirstLocaleVariableSetGivesIt) {
    struct Case {
        const char* all;  // LC_ALL, LC_MESSAGES, LANG; null: unset
        const char* messages;
        const char* lang;
        const char* language;
    };
    // An empty variable is passed over like an unset one: "" in LC_MESSAGES lets LANG give "de".
    // "POSIX" in LC_ALL is a setting, though, and ends the search with "" despite the Japanese
    // LANG.
    const Case cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", "ja"}, {nullptr, nullptr, "en_GB@euro", "en"},
        {nullptr, "", "de_DE.UTF-8", "de"},      {"fr_FR.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "fr"},
        {nullptr, "ja_JP", "en_US.UTF-8", "ja"}, {nullptr, nullptr, "C.UTF-8", ""},
        {"POSIX", nullptr, "ja_JP.UTF-8", ""},   {nullptr, nullptr, nullptr, ""},
    };
    // The variables as the test found them, put back at its end.
    std::vector<std::pair<const char*, std::optional<std::string>>> kept;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // Copied into a string, since later setenv calls may invalidate getenv's pointer; nullopt
        // keeps unset apart from empty.
        kept.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
                                        << (c.lang ? c.lang : "-"));
        const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        const char* const values[] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i] != nullptr) {
                setenv(names[i], values[i], 1);
            } else {
                // Without this, the fr_FR left in LC_ALL by the fourth row would decide the fifth,
                // which expects "ja".
                unsetenv(names[i]);
            }
        }
        // EXPECT, not ASSERT: a failed row must not return before the variables are restored.
        EXPECT_EQ(kit::systemLanguage(), c.language);
    }
    for (const auto& [name, value] : kept) {
        if (value.has_value()) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
}

}  // namespace
