// The desktop's sending from end to end: a recorded game queued in the outbox
// of a fresh player's folder goes through the real network to a real
// nemoris-scores, started on a free port of 127.0.0.1 with a database of the
// test's own. While the board is down the game stays; at the next start,
// with the board up, it is sent, kept, ranked and gone from the outbox. The
// game's own frames are the fake kit's, one sender step each.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/score_sender.h"
#include "app/settings.h"
#include "fake/fake_kit.h"
#include "platform/kit.h"
#include "replays/replay_file.h"
#include "saves/outbox.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStartSeconds = 30;  // a sanitized server starts slowly on a busy machine
constexpr int kSendSeconds = 30;

// A port of 127.0.0.1 that was free a moment ago: nothing listens there.
int freePort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    bind(probe, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
}

// nemoris-scores on a port of its choosing; stopped with SIGTERM at the end.
class ScoresServer {
public:
    explicit ScoresServer(const std::string& database) {
        int out[2];
        if (pipe(out) != 0) return;
        process = fork();
        if (process == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(NEMORIS_SCORES, NEMORIS_SCORES, "--listen", "127.0.0.1:0", "--database", database.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string line;
        const auto deadline = Clock::now() + std::chrono::seconds(kStartSeconds);
        pollfd wanted{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && Clock::now() < deadline && poll(&wanted, 1, 100) >= 0) {
            char byte;
            if ((wanted.revents & (POLLIN | POLLHUP)) != 0 && read(out[0], &byte, 1) != 1) break;
            if ((wanted.revents & POLLIN) != 0) line += byte;
        }
        close(out[0]);
        // "listening on 127.0.0.1:PORT"
        const std::size_t colon = line.rfind(':');
        if (line.find("listening on") != std::string::npos && colon != std::string::npos) {
            port = std::atoi(line.c_str() + colon + 1);
        }
    }

    ~ScoresServer() {
        if (process <= 0) return;
        kill(process, SIGTERM);
        waitpid(process, nullptr, 0);
    }

    ScoresServer(const ScoresServer&) = delete;
    ScoresServer& operator=(const ScoresServer&) = delete;

    pid_t process = -1;
    int port = 0;
};

// A fresh player's folder as the working folder, their own data folder in it.
class PlayerFolder {
public:
    PlayerFolder() {
        char name[] = "/tmp/nemoris-outbox-XXXXXX";
        path = mkdtemp(name);
        previous = getcwd(nullptr, 0);
        chdir(path.c_str());
        mkdir("data", 0755);
        setenv("XDG_DATA_HOME", (path + "/own").c_str(), 1);
    }

    ~PlayerFolder() {
        chdir(previous);
        std::free(previous);
        std::system(("rm -rf '" + path + "'").c_str());
    }

    PlayerFolder(const PlayerFolder&) = delete;
    PlayerFolder& operator=(const PlayerFolder&) = delete;

    std::string path;

private:
    char* previous;
};

// Frames of the game, one sender step each, until `done` or the time is up.
template <class Done>
bool framesUntil(Done done) {
    const auto deadline = Clock::now() + std::chrono::seconds(kSendSeconds);
    while (Clock::now() < deadline) {
        stepSender(scoreSender);
        if (done()) return true;
        fake::advanceClock(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool inOutbox(const std::string& path) {
    unsigned char byte;
    return kit::readPlayerFile(path.c_str(), &byte, 1) == 1;
}

TEST(OutboxSending, AGameWaitsForADownBoardAndGoesWhenItIsUp) {
    PlayerFolder folder;
    fake::reset();
    const std::string settings = "name=ann\n";
    kit::writePlayerFile("data/settings.txt", reinterpret_cast<const unsigned char*>(settings.data()),
                         static_cast<int>(settings.size()));
    applySavedSettings();
    // Read, not played: the fake kit's chance is the logic tests' scripted one.
    std::vector<std::uint8_t> bytes(1 << 16);
    const int size = kit::readFileAt(NEMORIS_REPLAYS "/ring-cleared.nrp", bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_GT(size, 0);
    Replay game;
    ASSERT_EQ(decodeReplay(bytes.data(), static_cast<std::size_t>(size), game), "");

    startSender(scoreSender, "http://127.0.0.1:" + std::to_string(freePort()));
    const std::string path = sendGame(game);
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(framesUntil([] { return scoreSender.backoffMs > 0; })) << "the down board was never tried";
    EXPECT_TRUE(inOutbox(path)) << "a game the board never had left the outbox";
    EXPECT_EQ(scoreSender.last.path, "");

    ScoresServer server(folder.path + "/scores.db");
    ASSERT_GT(server.port, 0) << "nemoris-scores did not start";
    const std::string board = "http://127.0.0.1:" + std::to_string(server.port) + "/";
    startSender(scoreSender, board);
    ASSERT_TRUE(framesUntil([&] { return scoreSender.last.path == path; })) << "the game was never sent";
    EXPECT_TRUE(scoreSender.last.accepted) << scoreSender.last.reason;
    EXPECT_EQ(scoreSender.last.mode, "ring");
    EXPECT_EQ(scoreSender.last.score, 210);
    EXPECT_EQ(scoreSender.last.rank, 1);
    EXPECT_EQ(scoreSender.last.dayRank, 1);
    EXPECT_FALSE(inOutbox(path));
    EXPECT_TRUE(kit::listPlayerFolder(kOutboxFolder).empty());

    const int read = kit::startRequest({"GET", board + "v1/boards/ring", {}, ""});
    kit::HttpAnswer answer{};
    ASSERT_TRUE(framesUntil([&] { return kit::takeAnswer(read, answer); }));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find(R"("name":"ann")"), std::string::npos) << answer.body;
    EXPECT_NE(answer.body.find(R"("score":210)"), std::string::npos) << answer.body;
}

}  // namespace
