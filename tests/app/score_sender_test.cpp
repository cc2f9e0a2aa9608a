/*
 * Drives the global scoreSender against a fake net and a fake clock, and checks which games go
 * out, in what order, when, and what becomes of their files. sendGame puts a game into the outbox
 * folder as a file; stepSender, called once a frame, sends it and takes up the answers that the
 * tests queue with fake::answer. Because the sender is shared by the whole program, the fixture
 * starts it on a board before its tests and on an empty address after them. The last two tests
 * cover which text may serve as a board's address and how a web page finds its own board.
 */
#include "app/score_sender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "fake/fake_kit.h"
#include "fake/fake_net.h"
#include "fake/harness.h"
#include "saves/outbox.h"

namespace {

const char* const kBoard = "http://127.0.0.1:8787";
// ネモ in UTF-8, as the settings file keeps it, and as a URL's query takes it.
const char* const kName = "\xE3\x83\x8D\xE3\x83\xA2";
// Each UTF-8 byte becomes one escape, so E3 83 8D turns into %E3%83%8D. The same spelling is
// expected in the outbox file's name and in the request's URL.
const char* const kNameInQuery = "%E3%83%8D%E3%83%A2";

// Only the score varies, so it is what tells one game's encoded body from another's.
Replay aGame(int score) { return Replay{gameVersion(), GameMode::Ring, 7, {10, 20}, {1, 2, 3}, {score, 600, 42}}; }

kit::HttpAnswer answerOf(int status, const std::string& body, int retryAfterSeconds = -1) {
    return kit::HttpAnswer{status, body, retryAfterSeconds};
}

// The mode and score agree with aGame(210); rank 3 and dayRank 1 are the values expected later in
// scoreSender.last.
const char* const kAccepted = R"({"id": "ab12", "mode": "ring", "score": 210, "rank": 3, "dayRank": 1})";

// A board, a name in the settings file, and a fresh sender started on them.
class ScoreSenderTest : public ::testing::Test {
protected:
    // The order matters: the name must be in the file before the settings are applied. A test also
    // calls this by hand between its cases, so it has to work repeatedly within one test.
    void SetUp() override {
        fake::reset();
        fake::resetNet();
        writeFileBytes("data/settings.txt", std::string("name=") + kName + "\n");
        applySavedSettings();
        startSender(scoreSender, kBoard);
    }

    // The other tests' frames send nothing.
    void TearDown() override { startSender(scoreSender, ""); }

    // The sender stepped once a frame for this long on the fake clock.
    static void run(int ms) {
        // Whole frames only, rounded up: run(100) makes 7 steps and moves the clock by 112 ms. The
        // step comes before the clock moves, so the first one still sees the time of the call.
        for (int passed = 0; passed < ms; passed += 16) {
            stepSender(scoreSender);
            fake::advanceClock(16);
        }
    }

    // Read from the folder on each call, so it shows what would outlast the program, not what the
    // sender remembers.
    static std::vector<std::string> outbox() { return kit::listPlayerFolder(kOutboxFolder); }

    TempWorkDir dir;
};

TEST_F(ScoreSenderTest, AGameGoesOutAsItsReplayUnderThePlayersName) {
    const std::string path = sendGame(aGame(210));
    ASSERT_FALSE(path.empty());
    // Checked before any step: sendGame writes the file itself, and the request follows only from
    // stepSender.
    EXPECT_EQ(outbox(), std::vector<std::string>{std::string("00000001-") + kNameInQuery + ".nrp"});
    run(16);
    ASSERT_EQ(fake::requests().size(), 1u);
    const kit::HttpRequest& sent = fake::requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, std::string(kBoard) + "/v1/scores?name=" + kNameInQuery);
    EXPECT_EQ(sent.contentType, "application/octet-stream");
    EXPECT_EQ(sent.body, encodeReplay(aGame(210)));
}

// While the board says nothing, frames go on, nothing more is sent, and the
// game stays in the outbox, so that quitting now loses nothing.
TEST_F(ScoreSenderTest, NothingWaitsForTheBoard) {
    sendGame(aGame(210));
    sendGame(aGame(7));
    run(60 * 1000);
    // One request for two games: the second waits until the first has its answer.
    EXPECT_EQ(fake::requests().size(), 1u);
    EXPECT_TRUE(fake::waits().empty());
    EXPECT_EQ(outbox().size(), 2u);
}

TEST_F(ScoreSenderTest, WhatTheBoardAnswersDecidesWhetherTheGameStays) {
    struct Case {
        const char* what;
        kit::HttpAnswer answer;
        bool stays;
        bool accepted;
        int rank;
        int dayRank;
        const char* reason;
    };
    // Three outcomes: 200 and 201 accept the game and 400, 413 and 422 refuse it, and both remove
    // its file; 0, 429, 502 and 503 settle nothing, so the file stays and no result is stored. The
    // reason is the body's "error" text with its escapes undone; the 413 body has none, so the
    // status makes it, "HTTP 413".
    const Case cases[] = {
        {"kept", answerOf(201, kAccepted), false, true, 3, 1, ""},
        {"kept before", answerOf(200, kAccepted), false, true, 3, 1, ""},
        {"no game", answerOf(422, R"({"error": "the game scores 210, the \"file\" says 211"})"), false, false, 0, 0,
         "the game scores 210, the \"file\" says 211"},
        {"a bad name", answerOf(400, R"({"error":"the name is longer than 16 characters"})"), false, false, 0, 0,
         "the name is longer than 16 characters"},
        {"too large", answerOf(413, "{}"), false, false, 0, 0, "HTTP 413"},
        {"no database", answerOf(503, R"({"error": "the database does not answer"})"), true, false, 0, 0, ""},
        {"too many", answerOf(429, R"({"error": "too many"})", 30), true, false, 0, 0, ""},
        {"unreachable", answerOf(0, ""), true, false, 0, 0, ""},
        {"something else", answerOf(502, "<html>"), true, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the sender anew for each case. A case whose game stays expects an empty
        // scoreSender.last, which the refused game before it has filled.
        SetUp();
        const std::string path = sendGame(aGame(210));
        fake::answer(c.answer);
        run(32);
        EXPECT_EQ(outbox().size(), c.stays ? 1u : 0u);
        // The path returned by sendGame is what ties a result to its game.
        EXPECT_EQ(scoreSender.last.path, c.stays ? "" : path);
        EXPECT_EQ(scoreSender.last.accepted, c.accepted);
        EXPECT_EQ(scoreSender.last.rank, c.rank);
        EXPECT_EQ(scoreSender.last.dayRank, c.dayRank);
        EXPECT_EQ(scoreSender.last.reason, c.reason);
        if (c.accepted) {
            EXPECT_EQ(scoreSender.last.mode, "ring");
            EXPECT_EQ(scoreSender.last.score, 210);
        }
        // All cases share one folder, so a game that stayed must go before the next case counts
        // the files.
        kit::removePlayerFile(path.c_str());
    }
}

// Each try the board leaves unanswered doubles the wait before the next,
// up to five minutes; a board's Retry-After longer than that wait holds.
TEST_F(ScoreSenderTest, TriesAgainLaterAndLaterUntilTheBoardAnswers) {
    sendGame(aGame(210));
    struct Try {
        kit::HttpAnswer answer;
        int waitMs;  // until the next try
    };
    // The wait doubles from 5000 to 10000 to 20000. The fourth would be 40000, but a Retry-After
    // of 90 seconds is longer and holds. The doubling goes on beneath it, so the fifth wait is
    // 80000, not 180000. After 160000 comes 320000, cut to 300000.
    const Try tries[] = {
        {answerOf(0, ""), 5000},  {answerOf(503, ""), 10000}, {answerOf(0, ""), 20000},  {answerOf(429, "", 90), 90000},
        {answerOf(0, ""), 80000}, {answerOf(0, ""), 160000},  {answerOf(0, ""), 300000}, {answerOf(0, ""), 300000},
    };
    // Sends the first request, so that each pass of the loop begins with one awaiting its answer.
    run(16);
    for (const Try& attempt : tries) {
        SCOPED_TRACE(attempt.waitMs);
        const std::size_t made = fake::requests().size();
        fake::answer(attempt.answer);
        run(16);
        // Stops just short of the wait. For 5000 ms, the last step here comes 4960 ms after the
        // one that took the answer; the three steps of run(48) follow at 4976, 4992 and 5008, and
        // the last of them sends.
        run(attempt.waitMs - 48);
        EXPECT_EQ(fake::requests().size(), made) << "too early";
        run(48);
        EXPECT_EQ(fake::requests().size(), made + 1) << "not again";
    }
    fake::answer(answerOf(201, kAccepted));
    run(32);
    EXPECT_TRUE(outbox().empty());
    // An accepted game ends the waiting, so the doubling does not carry over to the next game.
    EXPECT_EQ(scoreSender.backoffMs, 0);
}

TEST_F(ScoreSenderTest, TheOldestGoesFirstAndEachAnswerSendsTheNext) {
    const std::string first = sendGame(aGame(1));
    const std::string second = sendGame(aGame(2));
    // The zero-padded number that begins each file name makes string order the order of queueing.
    ASSERT_LT(first, second);
    // Both answers are queued ahead and used in turn: the first game is accepted, the second
    // refused. Neither calls for a wait, so the 7 steps of run(100) are enough for both.
    fake::answer(answerOf(201, kAccepted));
    fake::answer(answerOf(422, R"({"error": "no"})"));
    run(100);
    ASSERT_EQ(fake::requests().size(), 2u);
    EXPECT_EQ(fake::requests()[0].body, encodeReplay(aGame(1)));
    EXPECT_EQ(fake::requests()[1].body, encodeReplay(aGame(2)));
    EXPECT_EQ(scoreSender.last.path, second);
    EXPECT_TRUE(outbox().empty());
    run(60 * 1000);
    EXPECT_EQ(fake::requests().size(), 2u) << "an empty outbox is left alone";
}

// A game the last run could not send goes at the next start.
TEST_F(ScoreSenderTest, AGameLeftInTheOutboxGoesAtTheNextStart) {
    sendGame(aGame(210));
    fake::answer(answerOf(0, ""));
    run(32);
    // Starting again also drops the 5 second wait left by the failed try: a single step now sends
    // the game. The count of 2 below includes that first try.
    startSender(scoreSender, kBoard);
    run(16);
    EXPECT_EQ(fake::requests().size(), 2u);
}

TEST_F(ScoreSenderTest, WithoutABoardNothingIsQueuedOrSent) {
    sendGame(aGame(210));
    // No step has run since the game was queued, so it is in the outbox but has not been sent.
    startSender(scoreSender, "");
    EXPECT_EQ(sendGame(aGame(7)), "");
    run(10 * 1000);
    EXPECT_TRUE(fake::requests().empty());
    EXPECT_EQ(outbox().size(), 1u) << "the game queued before stays for a board";
}

TEST(ChooseBoard, OnlyAWebAddressIsABoard) {
    struct Case {
        const char* commandLine;
        const char* settings;
        const char* chosen;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8787", "https://scores.example/nemoris", "http://127.0.0.1:8787"},
        {"", "https://scores.example/nemoris", "https://scores.example/nemoris"},
        {"ftp://127.0.0.1", "https://scores.example", "https://scores.example"},
        {"127.0.0.1:8787", "", ""},
        {"http://", "file:///etc/passwd", ""},
        {"http:///v1", "javascript:alert(1)", ""},
        {"http://a b", "http://a\tb", ""},
        {"http://a/?name=x", "http://a/#top", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.commandLine) + " | " + c.settings);
        EXPECT_EQ(chooseBoard(c.commandLine, c.settings), c.chosen);
    }
}

// The page has a board only when the address that served it answers for one.
TEST(ScoreSenderPage, APageSendsToItsOwnAddressOnceItsHealthAnswers) {
    struct Case {
        const char* name;
        const char* page;
        int health;
        const char* board;
    } cases[] = {
        {"served by a board", "http://127.0.0.1:8787", 200, "http://127.0.0.1:8787"},
        {"served elsewhere", "http://127.0.0.1:8000", 404, ""},
        {"its board down", "http://127.0.0.1:8787", 0, ""},
        {"the desktop", "", 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset();
        fake::resetNet();
        // Must come before startSender, which asks for the page's health at once, before any step.
        fake::servePage(c.page);
        startSender(scoreSender, "");
        const std::size_t asked = *c.page != '\0' ? 1u : 0u;
        ASSERT_EQ(fake::requests().size(), asked);
        if (asked == 1) {
            EXPECT_EQ(fake::requests()[0].method, "GET");
            EXPECT_EQ(fake::requests()[0].url, std::string(c.page) + "/v1/health");
            // Only a 200 turns the page's address into the board; 404 and no answer leave it
            // empty.
            fake::answer({c.health, "", -1});
        }
        for (int frame = 0; frame < 3; ++frame) stepSender(scoreSender);
        EXPECT_EQ(scoreSender.board, c.board);
        // Asked once: a page without a board is never asked again.
        EXPECT_EQ(fake::requests().size(), asked);
    }
    // The page goes first, or startSender would send another health request.
    fake::servePage("");
    startSender(scoreSender, "");
}

}  // namespace
