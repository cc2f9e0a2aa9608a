#include "server/rate_limits.h"

namespace {

constexpr std::chrono::seconds kWindow{60};

}  // namespace

int SubmissionLimit::take(const std::string& address, Clock::time_point now) {
    std::lock_guard<std::mutex> held(lock);
    forgetQuietAddresses(now);
    std::deque<Clock::time_point>& times = recent[address];
    while (!times.empty() && now - times.front() >= kWindow) times.pop_front();
    if (static_cast<int>(times.size()) < allowed) {
        times.push_back(now);
        return 0;
    }
    const auto wait = std::chrono::ceil<std::chrono::seconds>(times.front() + kWindow - now);
    return wait.count() < 1 ? 1 : static_cast<int>(wait.count());
}

// The counters are all the state a server keeps between requests: those of
// addresses that have been quiet for a minute are dropped, so that they do
// not grow with every address ever seen.
void SubmissionLimit::forgetQuietAddresses(Clock::time_point now) {
    if (now - lastSweep < kWindow) return;
    lastSweep = now;
    for (auto entry = recent.begin(); entry != recent.end();) {
        if (entry->second.empty() || now - entry->second.back() >= kWindow) {
            entry = recent.erase(entry);
        } else {
            ++entry;
        }
    }
}
