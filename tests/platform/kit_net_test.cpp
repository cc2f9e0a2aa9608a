// The kit's network against a small server of the test's own on a free port
// of 127.0.0.1: what a request carries there, and what comes back of each
// kind of answer, of none and of a server that is not there.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "platform/kit.h"

namespace {

using Clock = std::chrono::steady_clock;

// Polls as a frame does; false when no answer came in `seconds`.
bool answerWithin(int request, kit::HttpAnswer& answer, int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        if (kit::takeAnswer(request, answer)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A listening socket on a free port of 127.0.0.1 that never takes a
// connection: the kernel completes the handshake, and no answer ever comes.
struct SilentPort {
    SilentPort() {
        socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        bind(socket, reinterpret_cast<sockaddr*>(&address), size);
        listen(socket, 4);
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~SilentPort() { close(socket); }
    int socket;
    int port;
};

class KitNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Post("/v1/scores", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard<std::mutex> hold(heardGuard);
                heardMethod = request.method;
                heardQuery = request.get_param_value("name");
                heardBody = request.body;
                heardType = request.get_header_value("Content-Type");
            }
            const std::string status = request.get_param_value("status");
            response.status = std::stoi(status);
            if (request.has_param("retry")) response.set_header("Retry-After", request.get_param_value("retry"));
            response.set_content("{\"status\": " + status + "}", "application/json");
        });
        // One request a connection: no connection the kit keeps holds the stop up.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serving = std::thread([this] { server.listen_after_bind(); });
    }

    void TearDown() override {
        server.stop();
        serving.join();
    }

    std::string url(const std::string& query) const {
        return "http://127.0.0.1:" + std::to_string(port) + "/v1/scores?" + query;
    }

    httplib::Server server;
    std::thread serving;
    int port = 0;
    std::mutex heardGuard;
    std::string heardMethod, heardQuery, heardBody, heardType;
};

TEST_F(KitNetTest, ARequestArrivesAsSentAndItsAnswerComesBack) {
    struct Case {
        const char* query;
        int status;
        int retryAfterSeconds;
    };
    const Case cases[] = {
        {"status=201", 201, -1},
        {"status=422", 422, -1},
        {"status=429&retry=30", 429, 30},
        {"status=503&retry=0", 503, 0},
        {"status=503&retry=Wed,%2021%20Oct%202015%2007:28:00%20GMT", 503, -1},
    };
    const std::string body("replay\0bytes\xff", 13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const int request =
            kit::startRequest({"POST", url(std::string(c.query) + "&name=%E3%83%8D%2B"),
                               std::vector<std::uint8_t>(body.begin(), body.end()), "application/octet-stream"});
        kit::HttpAnswer answer;
        ASSERT_TRUE(answerWithin(request, answer, 30));
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, "{\"status\": " + std::to_string(c.status) + "}");
        EXPECT_EQ(answer.retryAfterSeconds, c.retryAfterSeconds);
        EXPECT_FALSE(kit::takeAnswer(request, answer)) << "an answer is taken once";
        std::lock_guard<std::mutex> hold(heardGuard);
        EXPECT_EQ(heardMethod, "POST");
        EXPECT_EQ(heardQuery, "\xE3\x83\x8D+");
        EXPECT_EQ(heardBody, body);
        EXPECT_EQ(heardType, "application/octet-stream");
    }
}

TEST_F(KitNetTest, RequestsAtOnceEachGetTheirOwnAnswer) {
    const int first = kit::startRequest({"POST", url("status=201"), {}, ""});
    const int second = kit::startRequest({"POST", url("status=503"), {}, ""});
    kit::HttpAnswer answer;
    ASSERT_TRUE(answerWithin(second, answer, 30));
    EXPECT_EQ(answer.status, 503);
    ASSERT_TRUE(answerWithin(first, answer, 30));
    EXPECT_EQ(answer.status, 201);
}

TEST(KitNet, NoServerThereIsStatusZero) {
    int port;
    {
        SilentPort taken;
        port = taken.port;
    }
    const int request = kit::startRequest({"POST", "http://127.0.0.1:" + std::to_string(port) + "/v1/scores", {}, ""});
    kit::HttpAnswer answer;
    ASSERT_TRUE(answerWithin(request, answer, 30));
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.body, "");
}

// The frame that starts a request and the frames after it never wait; a
// server that never answers is given up on after kRequestSeconds.
TEST(KitNet, AServerThatNeverAnswersIsGivenUpOn) {
    SilentPort silent;
    const auto started = Clock::now();
    const int request =
        kit::startRequest({"POST", "http://127.0.0.1:" + std::to_string(silent.port) + "/v1/scores", {1, 2}, ""});
    kit::HttpAnswer answer;
    EXPECT_FALSE(kit::takeAnswer(request, answer));
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(4)) << "the request was not handed over at once";
    ASSERT_TRUE(answerWithin(request, answer, kit::kRequestSeconds + 20));
    EXPECT_EQ(answer.status, 0);
}

}  // namespace
