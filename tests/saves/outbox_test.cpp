/*
 * Checks the queue of recorded games that wait on disk to be sent. Each game is one file in the
 * outbox folder, named by an eight-digit number and the player's escaped name, and holds the
 * encoded replay. The tests put games in with queueGame, look at the front with oldestQueuedGame
 * and take it away with removeQueuedGame; looking alone removes nothing.
 */
#include "saves/outbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake/harness.h"
#include "platform/kit.h"

namespace {

// Only the score varies, which makes the files of two games differ.
Replay aGame(int score) { return Replay{gameVersion(), GameMode::Block, 11, {0, 0}, {4, 5}, {score, 300, 9}}; }

TEST(Outbox, TheNameIsKeptAsAQueryTakesIt) {
    struct Case {
        std::string name;
        const char* kept;  // empty: not queued
    };
    std::string farTooLong;
    for (int i = 0; i < 22; ++i) farTooLong += "\xE3\x81\x82";
    // Letters, digits, '-' and '_' stay; every other byte becomes '%' and two capital hex digits.
    // An escaped slash cannot lead out of the folder. The long name is 22 characters of three
    // bytes, 198 characters once escaped, and is refused.
    const Case cases[] = {
        {"ann", "ann"},
        {"a b+c%", "a%20b%2Bc%25"},
        {"x-y_z.~", "x-y_z%2E%7E"},
        {"../../etc", "%2E%2E%2F%2E%2E%2Fetc"},
        {"\xE3\x81\x82", "%E3%81%82"},
        {"", ""},
        {farTooLong, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the numbering starts at 1 again.
        TempWorkDir dir;
        const std::string path = queueGame(aGame(5), c.name);
        QueuedGame game;
        if (c.kept[0] == '\0') {
            EXPECT_EQ(path, "");
            EXPECT_FALSE(oldestQueuedGame(game));
            continue;
        }
        EXPECT_EQ(path, std::string("data/outbox/00000001-") + c.kept + ".nrp");
        ASSERT_TRUE(oldestQueuedGame(game));
        EXPECT_EQ(game.name, c.kept);
        const std::vector<std::uint8_t> bytes = encodeReplay(aGame(5));
        EXPECT_EQ(readFileBytes(path), std::string(bytes.begin(), bytes.end()));
    }
}

// Only the files the queue made are games to send; the rest are not ours.
TEST(Outbox, OldestFirstAndOtherFilesLeftAlone) {
    TempWorkDir dir;
    ASSERT_TRUE(kit::makePlayerFolder(kOutboxFolder));
    // Each breaks the name pattern in one way: no number, too few digits, a letter among the
    // digits, or a bad escape. The last would sort ahead of the real games if it were taken.
    for (const char* stranger : {"notes.txt", "x.nrp", "1-ann.nrp", "0000000a-ann.nrp", "00000000-a%zz.nrp"}) {
        writeFileBytes(std::string(kOutboxFolder) + "/" + stranger, "?");
    }
    const std::string first = queueGame(aGame(1), "ann");
    const std::string second = queueGame(aGame(2), "bob");
    EXPECT_EQ(second, "data/outbox/00000002-bob.nrp");
    QueuedGame game;
    ASSERT_TRUE(oldestQueuedGame(game));
    EXPECT_EQ(game.path, first);
    ASSERT_TRUE(removeQueuedGame(game));
    ASSERT_TRUE(oldestQueuedGame(game));
    EXPECT_EQ(game.path, second);
    ASSERT_TRUE(removeQueuedGame(game));
    EXPECT_FALSE(oldestQueuedGame(game));
    EXPECT_EQ(kit::listPlayerFolder(kOutboxFolder).size(), 5u);
}

// Where the game's folder cannot take the outbox, the player's own folder
// does, and the queue is read and emptied there.
TEST(Outbox, InThePlayersOwnFolder) {
    TempWorkDir dir(false);
    writeFileBytes("data", "a file where the folder should be");
    const std::string path = queueGame(aGame(3), "ann");
    ASSERT_FALSE(path.empty());
    // The returned path is the relative one even when the file lies in the player's own folder.
    EXPECT_FALSE(readFileBytes(dir.ownPath(path)).empty());
    QueuedGame game;
    ASSERT_TRUE(oldestQueuedGame(game));
    EXPECT_EQ(game.path, path);
    ASSERT_TRUE(removeQueuedGame(game));
    EXPECT_TRUE(readFileBytes(dir.ownPath(path)).empty());
    EXPECT_FALSE(oldestQueuedGame(game));
}

}  // namespace
