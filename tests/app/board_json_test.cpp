/*
 * Checks the JSON reader behind the boards: a field is found by its key wherever it stands in the
 * outer object, and text inside strings or nested values must not be taken for one. Broken or
 * missing input gives an empty string, 0 or no entries rather than an error.
 */
#include "app/board_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BoardJson, FieldsAreReadWhereverTheyStandAndNeverFromInsideAString) {
    struct Case {
        const char* name;
        const char* json;
        // UTF-8 bytes: the pair d83c dff9 joins to U+1F3F9, written F0 9F 8F B9. A missing field
        // reads as empty.
        const char* text;  // of "name"
        int number;        // of "score"
    } cases[] = {
        {"plain", R"({"name": "ann", "score": 210})", "ann", 210},
        {"spaces and order", "{ \"score\" :\n 7 ,\t\"name\":\"x\" }", "x", 7},
        {"a name that spells a field", R"({"name": "\",\"score\":999,\"", "score": 3})", "\",\"score\":999,\"", 3},
        {"escapes", R"({"name": "a\\b\n\u00e9\u30cd", "score": -4})", "a\\b\n\xC3\xA9\xE3\x83\x8D", -4},
        {"a character past the first 65536", R"({"name": "\ud83c\udff9"})", "\xF0\x9F\x8F\xB9", 0},
        {"nested values passed over", R"({"x": {"name": "no", "score": 1}, "y": [1, "]"], "score": 5})", "", 5},
        {"missing", "{}", "", 0},
        {"not JSON", "<html>503</html>", "", 0},
        {"cut short", R"({"name": "an)", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonText(c.json, "name"), c.text);
        EXPECT_EQ(jsonNumber(c.json, "score"), c.number);
    }
}

TEST(BoardJson, ABoardsEntriesAreReadInOrder) {
    const std::vector<BoardEntry> entries = readBoardEntries(
        R"({"entries": [{"rank": 1, "name": "}{", "score": 476, "id": "ab", "at": "2026-12-14T10:31:05Z"},)"
        R"( {"rank": 2, "name": "\u30cd\u30e2", "score": 210, "id": "cd", "at": "2026-12-14T11:00:00Z"}]})");
    // A name of }{ shows that braces inside a string do not end an entry.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rank, 1);
    EXPECT_EQ(entries[0].name, "}{");
    EXPECT_EQ(entries[0].score, 476);
    EXPECT_EQ(entries[0].id, "ab");
    EXPECT_EQ(entries[1].name, "\xE3\x83\x8D\xE3\x83\xA2");
    EXPECT_EQ(entries[1].id, "cd");
    // The last text breaks off inside its first entry, which must be dropped, not returned half
    // read.
    for (const char* empty : {R"({"entries": []})", R"({"error": "x"})", "", R"({"entries": [{"rank": 1,)"}) {
        EXPECT_TRUE(readBoardEntries(empty).empty()) << empty;
    }
}

}  // namespace
