// One thread waits on every connection with epoll and reads each request
// whole before a worker sees it (up to its deadline, a few seconds from its
// first byte); the workers run httplib's request handling over those bytes
// and write the answer. A connection that stays quiet, or whose request
// trickles in, is closed at its deadline by the waiting thread alone.
#include "server/http_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kIdleWait{5};     // for the first request, and for each after an answer
constexpr std::chrono::seconds kRequestWait{5};  // from a request's first byte to its last
constexpr std::chrono::seconds kAnswerWait{5};   // for a client to take in an answer
// Reading on after a refusal, so that a client still sending its body reads
// the refusal instead of a reset connection.
constexpr std::chrono::seconds kDrainWait{2};
constexpr std::size_t kLargestHead = 16 * 1024;  // bytes: the request line and headers
constexpr int kSweepMilliseconds = 250;          // how often deadlines are looked at
constexpr int kEventsAtOnce = 64;

// Set by the request handling in a worker: the body was left unread, so the
// connection cannot carry another request.
thread_local bool hangUpAfterAnswer = false;

// Partial means read on, Whole means a worker may have it, and Broken makes readFrom() close the
// connection without an answer.
enum class Arrival { Partial, Whole, Broken };

// The lambda takes an unsigned char because tolower() is undefined for the negative values a plain
// char may hold.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Whether `received` starts with a whole request. A request whose body will
// not be read (too large, chunked, or awaiting a "100 Continue") counts as
// whole once its head is in: the answer refuses or continues it.
Arrival arrivalOf(const std::string& received, std::size_t largestBody) {
    std::size_t headEnd = received.find("\r\n\r\n");
    // With no blank line yet, 16384 bytes may still become a request; one byte more cannot, so
    // `received` does not grow without end.
    if (headEnd == std::string::npos) return received.size() > kLargestHead ? Arrival::Broken : Arrival::Partial;
    headEnd += 4;
    if (headEnd > kLargestHead) return Arrival::Broken;
    // Header names may come in any case. Only the head is copied, so text in the body cannot pass
    // for a header.
    const std::string head = lowercase(received.substr(0, headEnd));
    // The leading line break ties the name to the start of a line: "x-expect:" does not match.
    if (head.find("\r\ntransfer-encoding:") != std::string::npos || head.find("\r\nexpect:") != std::string::npos) {
        return Arrival::Whole;
    }
    const std::size_t field = head.find("\r\ncontent-length:");
    if (field == std::string::npos) return Arrival::Whole;
    // 17 is the length of "\r\ncontent-length:", so the number is read from just after the colon;
    // strtoull skips blanks and stops at the line's end.
    const unsigned long long length = std::strtoull(head.c_str() + field + 17, nullptr, 10);
    if (length > largestBody) return Arrival::Whole;
    // A head of 200 bytes with a length of 1000 is whole from 1200 bytes on. More than that is the
    // start of the next request and stays in `received`. The check against largestBody comes
    // first, so this sum cannot overflow.
    return received.size() >= headEnd + length ? Arrival::Whole : Arrival::Partial;
}

// Waits until the socket is ready for `events` or the deadline has passed.
bool waitFor(int socket, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out afresh each time round, so that a signal cutting poll() short does not
        // lengthen the wait. Less than a millisecond left counts as passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd entry{socket, events, 0};
        const int count = poll(&entry, 1, static_cast<int>(left));
        // An error or a hang-up on the socket counts as ready too; the recv() or send() that
        // follows reports it.
        if (count > 0) return true;
        if (count < 0 && errno != EINTR) return false;
    }
}

// For a family other than IPv4 and IPv6 the text is empty and `port` keeps its value.
std::string addressText(const sockaddr_storage& address, int& port) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    return text;
}

std::string errorJson(const std::string& text) { return nlohmann::json{{"error", text}}.dump(); }

}  // namespace

// Owns its socket, so dropping the unique_ptr is how a connection gets closed. It has one holder
// at a time: `waiting`, `ready`, `handedBack`, or the function working on it. That is why its
// fields need no lock.
struct Connection {
    int socket = -1;
    std::string peer;  // the client's address
    int peerPort = 0;
    std::string received;  // read and not yet handled: the request, or the start of the next
    bool requestStarted = false;
    bool peerDone = false;  // the client has sent all it will send
    bool draining = false;  // refused: what arrives is thrown away until the deadline
    Clock::time_point deadline;

    ~Connection() {
        if (socket >= 0) close(socket);
    }
};

// A request's bytes for httplib: those already read, then the socket, until
// the request's deadline.
class ConnectionStream : public httplib::Stream {
public:
    explicit ConnectionStream(Connection& served) : connection(served) {}
    // Drops the bytes httplib took and keeps the rest, which belong to the next request. answer()
    // looks at `received` only after this has run.
    ~ConnectionStream() override { connection.received.erase(0, place); }

    bool is_readable() const override {
        return place < connection.received.size() || waitFor(connection.socket, POLLIN, connection.deadline);
    }
    bool is_writable() const override { return waitFor(connection.socket, POLLOUT, Clock::now() + kAnswerWait); }

    ssize_t read(char* into, size_t size) override {
        std::string& received = connection.received;
        // The socket is asked only once the buffered bytes are used up, as when a client sends its
        // body after a "100 Continue". The result is 0 at the client's end, and -1 on an error or
        // past the deadline.
        while (place == received.size()) {
            if (!waitFor(connection.socket, POLLIN, connection.deadline)) return -1;
            char buffer[16 * 1024];
            const ssize_t count = recv(connection.socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (count == 0) return 0;
            if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
            if (count > 0) received.append(buffer, static_cast<std::size_t>(count));
        }
        const std::size_t count = std::min(size, received.size() - place);
        std::memcpy(into, received.data() + place, count);
        place += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* bytes, size_t size) override {
        // Set by the first write and kept for the later ones, so a client taking in a long answer
        // bit by bit does not win new time with each piece. It is looked at when the socket's
        // buffer is full.
        if (writeDeadline == Clock::time_point{}) writeDeadline = Clock::now() + kAnswerWait;
        for (;;) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
            // SIGPIPE. Fewer bytes than `size` may go out; the caller gets the count.
            const ssize_t count = send(connection.socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (count >= 0) return count;
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
            if (!waitFor(connection.socket, POLLOUT, writeDeadline)) return -1;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = connection.peer;
        port = connection.peerPort;
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        getsockname(connection.socket, reinterpret_cast<sockaddr*>(&address), &length);
        ip = addressText(address, port);
    }

    socket_t socket() const override { return connection.socket; }

private:
    Connection& connection;
    std::size_t place = 0;  // bytes of `received` taken by httplib
    Clock::time_point writeDeadline{};
};

HttpServer::HttpServer(int workerThreads, std::size_t largestBodyBytes)
    : workerCount(workerThreads), largestBody(largestBodyBytes) {
    set_payload_max_length(largestBody);
    // httplib names this time to clients in its Keep-Alive header, so it comes from the same
    // kIdleWait that answer() sets as the deadline.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(kIdleWait).count());
    set_keep_alive_max_count(1000);
    // httplib calls this before it reads the body, so a refusal here leaves the body unread.
    set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        return refuseUnreadableBodies(request, response);
    });
    // 100 tells the client to send its body, which the worker then reads through ConnectionStream.
    // A refusal goes out as the answer instead.
    set_expect_100_continue_handler([this](const httplib::Request& request, httplib::Response& response) {
        const bool refused = refuseUnreadableBodies(request, response) == HandlerResponse::Handled;
        return refused ? response.status : 100;
    });
}

// serve() must have returned by now, as its threads use these descriptors. One that open() never
// got to is still -1.
HttpServer::~HttpServer() {
    for (int descriptor : {listening, poller, wakeUp}) {
        if (descriptor >= 0) close(descriptor);
    }
}

httplib::Server::HandlerResponse HttpServer::refuseUnreadableBodies(const httplib::Request& request,
                                                                    httplib::Response& response) {
    // These three methods count as sending a body even when no header announces one, so a POST
    // without a length gets 411, while a plain GET passes.
    const bool sendsBody = request.method == "POST" || request.method == "PUT" || request.method == "PATCH" ||
                           request.has_header("Content-Length") || request.has_header("Transfer-Encoding");
    if (!sendsBody) return HandlerResponse::Unhandled;
    if (request.has_header("Transfer-Encoding") || !request.has_header("Content-Length")) {
        response.status = 411;
        response.set_content(errorJson("send the body with a Content-Length"), "application/json");
    } else if (request.get_header_value<std::uint64_t>("Content-Length") > largestBody) {
        response.status = 413;
        response.set_content(errorJson("the body is larger than " + std::to_string(largestBody) + " bytes"),
                             "application/json");
    } else {
        return HandlerResponse::Unhandled;
    }
    // Read by answer() once process_request() returns. Both run on the same worker thread, which
    // is why a thread_local can carry it.
    hangUpAfterAnswer = true;
    response.set_header("Connection", "close");
    return HandlerResponse::Handled;
}

bool HttpServer::open(const std::string& host, int port, std::string& problem) {
    addrinfo hints{};
    // The host may be IPv4 or IPv6; the first address found is the one bound.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int lookup = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (lookup != 0) {
        problem = gai_strerror(lookup);
        return false;
    }
    listening = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    // SO_REUSEADDR has to be set before bind(), or a restart could fail while old connections on
    // the port are still winding down.
    const bool bound = listening >= 0 && setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
                       ::bind(listening, found->ai_addr, found->ai_addrlen) == 0 && ::listen(listening, SOMAXCONN) == 0;
    freeaddrinfo(found);
    if (!bound) {
        problem = std::strerror(errno);
        return false;
    }
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // With port 0 the system picks one at bind(), so the real number is asked for here; the
    // address text is not needed.
    getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length);
    addressText(address, boundPort);

    poller = epoll_create1(EPOLL_CLOEXEC);
    wakeUp = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    for (int descriptor : {listening, wakeUp}) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = descriptor;
        epoll_ctl(poller, EPOLL_CTL_ADD, descriptor, &event);
    }
    return true;
}

void HttpServer::serve() {
    // The workers take requests while the calling thread becomes the waiting thread. open() must
    // have succeeded first.
    for (int i = 0; i < workerCount; ++i) workers.emplace_back([this] { work(); });
    waitForRequests();
    // Once the workers are joined no other thread touches the lists, so they are cleared without
    // the lock; clearing them closes the connections still inside.
    for (std::thread& worker : workers) worker.join();
    workers.clear();
    waiting.clear();
    handedBack.clear();
    ready.clear();
}

void HttpServer::stop() {
    {
        // The flag is atomic, yet it is set under the lock: a worker that has just found nothing
        // to do, but is not asleep yet, would otherwise miss notify_all() and serve() would wait
        // for it forever.
        std::lock_guard<std::mutex> held(handOver);
        stopping = true;
    }
    requestsArrived.notify_all();
    // Ends the waiting thread's epoll_wait() at once instead of at its next timeout.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeUp, &one, sizeof one);
}

void HttpServer::waitForRequests() {
    epoll_event events[kEventsAtOnce];
    Clock::time_point lastSweep = Clock::now();
    while (!stopping) {
        // The timeout lets deadlines be looked at when nothing happens. An interrupted wait gives
        // -1, and the loop below is skipped.
        const int count = epoll_wait(poller, events, kEventsAtOnce, kSweepMilliseconds);
        for (int i = 0; i < count; ++i) {
            const int descriptor = events[i].data.fd;
            if (descriptor == listening) {
                acceptAll();
            } else if (descriptor == wakeUp) {
                std::uint64_t wakes;
                // Resets the eventfd, which would otherwise report itself ready every time.
                // Several writes may add up to one wake, so the whole list is taken. Reading comes
                // before the swap: a connection added after the swap writes again and causes a new
                // wake.
                [[maybe_unused]] const ssize_t taken = ::read(wakeUp, &wakes, sizeof wakes);
                // Swapped out so that readFrom() runs without the lock, which it takes itself;
                // locking it twice on one thread would deadlock.
                std::vector<std::unique_ptr<Connection>> back;
                {
                    std::lock_guard<std::mutex> held(handOver);
                    back.swap(handedBack);
                }
                // Goes through readFrom() rather than watch(), because the next request may
                // already lie in `received`, and the socket would never report those bytes again.
                for (auto& connection : back) readFrom(std::move(connection));
            } else {
                const auto entry = waiting.find(descriptor);
                // An earlier event of the same batch may have closed this connection: acceptAll()
                // does so when descriptors run out.
                if (entry == waiting.end()) continue;
                std::unique_ptr<Connection> connection = std::move(entry->second);
                waiting.erase(entry);
                // While a worker holds the connection it must not be in epoll, or bytes arriving
                // meanwhile would wake this thread again and again.
                epoll_ctl(poller, EPOLL_CTL_DEL, descriptor, nullptr);
                readFrom(std::move(connection));
            }
        }
        // Measured by the clock as well, since on a busy server epoll_wait() may never reach its
        // timeout.
        if (Clock::now() - lastSweep >= std::chrono::milliseconds(kSweepMilliseconds)) {
            closeExpired();
            lastSweep = Clock::now();
        }
    }
}

void HttpServer::acceptAll() {
    for (;;) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int socket =
            accept4(listening, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) {
            // A client that left before it was accepted says nothing about the next one in the
            // queue.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // Out of descriptors: the connection that has waited longest for
            // a request of its own makes room for the new one.
            if ((errno == EMFILE || errno == ENFILE) && !waiting.empty()) {
                closeOldestToMakeRoom();
                continue;
            }
            // Usually the queue is empty. After any other error, connections still queued are
            // reported again by the next epoll_wait().
            return;
        }
        const int on = 1;
        // Without this a short last piece of an answer could be held back until the client
        // acknowledges the piece before it.
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        connection->peer = addressText(address, connection->peerPort);
        connection->deadline = Clock::now() + kIdleWait;
        watch(std::move(connection));
    }
}

// Takes what the client has sent; hands a whole request to the workers,
// or goes on waiting, or closes.
void HttpServer::readFrom(std::unique_ptr<Connection> connection) {
    // Looked at before any recv(), as a connection handed back may already hold a whole request. A
    // draining one counts as partial, so its bytes are read and dropped below.
    Arrival arrival = connection->draining ? Arrival::Partial : arrivalOf(connection->received, largestBody);
    while (arrival == Arrival::Partial && !connection->peerDone) {
        char buffer[16 * 1024];
        const ssize_t count = recv(connection->socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (count <= 0) {
            // An error is treated like the client's end: nothing more will come, and the
            // unfinished request is closed on return.
            connection->peerDone = true;
            break;
        }
        if (connection->draining) continue;
        if (!connection->requestStarted) {
            connection->requestStarted = true;
            // Set at the first byte and not moved by later ones: a client sending one byte a
            // second is still cut off after about five.
            connection->deadline = Clock::now() + kRequestWait;
        }
        connection->received.append(buffer, static_cast<std::size_t>(count));
        arrival = arrivalOf(connection->received, largestBody);
    }
    if (arrival == Arrival::Whole) {
        {
            std::lock_guard<std::mutex> held(handOver);
            // From here the connection belongs to a worker, and this thread must not touch it.
            ready.push_back(std::move(connection));
        }
        requestsArrived.notify_one();
    } else if (arrival == Arrival::Partial && !connection->peerDone) {
        // Anything not moved on by now, a broken head or a client that has gone, is closed as
        // `connection` goes out of scope.
        watch(std::move(connection));
    }
}

void HttpServer::watch(std::unique_ptr<Connection> connection) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = connection->socket;
    // On failure the connection is closed by its destructor, so `waiting` holds only sockets that
    // epoll knows.
    if (epoll_ctl(poller, EPOLL_CTL_ADD, connection->socket, &event) != 0) return;
    waiting[connection->socket] = std::move(connection);
}

void HttpServer::closeExpired() {
    const Clock::time_point now = Clock::now();
    for (auto entry = waiting.begin(); entry != waiting.end();) {
        if (entry->second->deadline <= now) {
            // Erasing closes the socket, and the system then takes it out of epoll by itself.
            // Connections held by workers are not in this map and are left alone.
            entry = waiting.erase(entry);
        } else {
            ++entry;
        }
    }
}

// `waiting` must not be empty, since erasing end() is undefined; acceptAll() checks that first.
void HttpServer::closeOldestToMakeRoom() {
    const auto oldest = std::min_element(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) {
        return a.second->deadline < b.second->deadline;
    });
    waiting.erase(oldest);
}

void HttpServer::work() {
    for (;;) {
        std::unique_ptr<Connection> connection;
        {
            std::unique_lock<std::mutex> held(handOver);
            requestsArrived.wait(held, [this] { return !ready.empty() || stopping; });
            // Leaves only with the queue empty, so requests already queued when stop() comes are
            // still answered.
            if (ready.empty()) return;
            connection = std::move(ready.front());
            ready.pop_front();
        }
        // Runs outside the lock, so that workers answer side by side.
        answer(*connection);
        if (connection->socket >= 0 && !stopping) handBack(std::move(connection));
    }
}

void HttpServer::answer(Connection& connection) {
    // The flag outlives a request, and this thread may have refused the one before.
    hangUpAfterAnswer = false;
    bool clientCloses = false;
    bool answered;
    {
        ConnectionStream stream(connection);
        answered = process_request(stream, stopping, clientCloses, nullptr);
    }
    if (!answered || clientCloses || stopping || (connection.peerDone && connection.received.empty())) {
        close(connection.socket);
        // The number may go to a new connection at once, so the destructor must not close it a
        // second time.
        connection.socket = -1;
    } else if (hangUpAfterAnswer) {
        // Sends the end of the answer but keeps the reading side open; readFrom() then throws away
        // what comes until the client ends or kDrainWait is over.
        shutdown(connection.socket, SHUT_WR);
        connection.draining = true;
        connection.received.clear();
        connection.deadline = Clock::now() + kDrainWait;
    } else {
        // Bytes left over are the start of the next request, so it counts as begun and its time
        // runs from now.
        connection.requestStarted = !connection.received.empty();
        connection.deadline = Clock::now() + (connection.requestStarted ? kRequestWait : kIdleWait);
    }
}

void HttpServer::handBack(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard<std::mutex> held(handOver);
        // Added before the wake-up is written, so that the waiting thread finds it when it wakes.
        // Only that thread touches `waiting`, which is why workers do not put connections there
        // themselves.
        handedBack.push_back(std::move(connection));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeUp, &one, sizeof one);
}
