// How often one address may submit: at most N games in any minute.
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

class SubmissionLimit {
public:
    using Clock = std::chrono::steady_clock;

    explicit SubmissionLimit(int perMinute) : allowed(perMinute) {}
    // Counts a submission from `address` when the minute has room for it and
    // returns 0; otherwise counts nothing and returns the seconds until it has.
    int take(const std::string& address, Clock::time_point now);

private:
    void forgetQuietAddresses(Clock::time_point now);

    const int allowed;
    std::mutex lock;
    std::unordered_map<std::string, std::deque<Clock::time_point>> recent;  // each address's last minute
    Clock::time_point lastSweep{};
};
