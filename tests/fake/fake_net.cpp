/*
 * Plays the network for tests: requests are recorded, and answers queued beforehand with answer()
 * are handed out when the game calls takeAnswer. A request's handle is its index, and the lists in
 * Net run side by side by that index.
 */
#include "fake_net.h"

#include <deque>

namespace fake {
namespace {

struct Net {
    std::vector<kit::HttpRequest> requests;
    std::vector<bool> taken;  // per request
    std::deque<kit::HttpAnswer> answers;
    std::vector<kit::HttpAnswer> given;  // per request answered so far
    std::string pageAddress;
};

Net net;

}  // namespace

// Handles count from 0 again afterwards, so those from before must not be used.
void resetNet() { net = Net{}; }

void answer(const kit::HttpAnswer& answer) { net.answers.push_back(answer); }

std::vector<kit::HttpRequest>& requests() { return net.requests; }

void servePage(const std::string& address) { net.pageAddress = address; }

int requestsOnTheirWay() {
    int onTheirWay = 0;
    for (bool taken : net.taken) onTheirWay += taken ? 0 : 1;
    return onTheirWay;
}

}  // namespace fake

namespace kit {

std::string pageAddress() { return fake::net.pageAddress; }

int startRequest(const HttpRequest& request) {
    fake::net.requests.push_back(request);
    fake::net.taken.push_back(false);
    return static_cast<int>(fake::net.requests.size()) - 1;
}

bool takeAnswer(int request, HttpAnswer& answer) {
    // An answer can be taken once; asking again gives false.
    if (request < 0 || request >= static_cast<int>(fake::net.taken.size()) || fake::net.taken[request]) return false;
    // Answers go to the requests in the order they were made.
    if (static_cast<std::size_t>(request) >= fake::net.given.size()) {
        // Earlier requests get their answers set aside first. With two queued, asking for request
        // 1 gives it the second and keeps the first for request 0.
        while (fake::net.given.size() <= static_cast<std::size_t>(request) && !fake::net.answers.empty()) {
            fake::net.given.push_back(fake::net.answers.front());
            fake::net.answers.pop_front();
        }
        // The queue ran out, so the request stays on its way and may be asked about again.
        if (static_cast<std::size_t>(request) >= fake::net.given.size()) return false;
    }
    answer = fake::net.given[request];
    fake::net.taken[request] = true;
    return true;
}

}  // namespace kit
