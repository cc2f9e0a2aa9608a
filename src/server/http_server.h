// The HTTP front: httplib reads and answers each request, and this class
// keeps the connections. A connection waits in one thread until its whole
// request is in, so that a slow or idle client holds a socket, never a
// worker; the workers only answer requests that have arrived.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <httplib.h>

struct Connection;

class HttpServer : public httplib::Server {
public:
    // `largestBody`: bytes; a request with more is answered 413 unread.
    HttpServer(int workers, std::size_t largestBody);
    ~HttpServer() override;
    // Opens the listening socket; false, with the reason in `problem`, when
    // the address cannot be had.
    bool open(const std::string& host, int port, std::string& problem);
    // The port listened on (the one chosen when 0 was asked for).
    int port() const { return boundPort; }
    // Serves until stop(), then closes every connection.
    void serve();
    // From any thread: requests in hand are answered, then serve() returns.
    void stop();

private:
    void waitForRequests();
    void work();
    void acceptAll();
    void readFrom(std::unique_ptr<Connection> connection);
    void watch(std::unique_ptr<Connection> connection);
    void closeExpired();
    void closeOldestToMakeRoom();
    void answer(Connection& connection);
    void handBack(std::unique_ptr<Connection> connection);
    httplib::Server::HandlerResponse refuseUnreadableBodies(const httplib::Request& request,
                                                            httplib::Response& response);

    const int workerCount;
    const std::size_t largestBody;
    int listening = -1;
    int poller = -1;  // epoll: the listening socket, the waiting connections, the wake-up
    int wakeUp = -1;  // eventfd: connections handed back, or stop
    int boundPort = 0;
    std::atomic<bool> stopping{false};

    // The waiting room, the poller thread's own.
    std::unordered_map<int, std::unique_ptr<Connection>> waiting;

    std::mutex handOver;
    std::condition_variable requestsArrived;
    std::deque<std::unique_ptr<Connection>> ready;        // whole requests for the workers
    std::vector<std::unique_ptr<Connection>> handedBack;  // answered, to wait for the next request
    std::vector<std::thread> workers;
};
