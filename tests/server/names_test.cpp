/*
 * Runs checkName over a table of names: it returns the problem as text, empty when the name is
 * taken, and hands the name to keep back through its second argument.
 */
#include "boards/names.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kInvisible = "the name holds a control or invisible character";

// Spaces at both ends, the wide U+3000 included, are dropped before the test for emptiness; inner
// ones stay. Length counts characters, not bytes: 16 kana pass although they take 48 bytes.
TEST(NamesTest, WhatANameMayBe) {
    const struct {
        const char* given;
        const char* problem;  // empty when the name is taken
        const char* kept;
    } cases[] = {
        {"ネモ", "", "ネモ"},
        {"  bob  ", "", "bob"},
        {"\u3000ひかり\u3000", "", "ひかり"},
        {"an archer", "", "an archer"},
        {"🏹", "", "🏹"},
        {"あいうえおかきくけこさしすせそた", "", "あいうえおかきくけこさしすせそた"},
        {"あいうえおかきくけこさしすせそたち", "the name is longer than 16 characters", ""},
        {"", "the name is empty", ""},
        {" \u3000 ", "the name is empty", ""},
        {"a\tb", kInvisible, ""},
        {"a\x7f", kInvisible, ""},
        {"a\u0085", kInvisible, ""},
        {"\u202eevil", kInvisible, ""},
        {"\u2067x", kInvisible, ""},
        {"a\u200bb", kInvisible, ""},
        {"a\u00adb", kInvisible, ""},
        {"\ufeffx", kInvisible, ""},
        {"a\u2028b", kInvisible, ""},
        {"\xff", "the name is not valid UTF-8", ""},
        {"\xc0\xaf", "the name is not valid UTF-8", ""},          // an overlong '/'
        {"\xed\xa0\x80", "the name is not valid UTF-8", ""},      // a surrogate
        {"\xe3\x81", "the name is not valid UTF-8", ""},          // cut short
        {"\xf4\x90\x80\x80", "the name is not valid UTF-8", ""},  // past U+10FFFF
    };
    for (const auto& each : cases) {
        std::string name;
        EXPECT_EQ(checkName(each.given, name), each.problem) << each.given;
        // What a refused name leaves in the output is not checked, so callers should look at the
        // problem first.
        if (*each.problem == '\0') {
            EXPECT_EQ(name, each.kept) << each.given;
        }
    }
}

}  // namespace
