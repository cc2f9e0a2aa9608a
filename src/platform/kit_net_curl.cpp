// The network on the Linux desktop, through libcurl: one thread of the kit's
// own carries every request, so that a frame only hands requests over and
// picks answers up. The thread and libcurl start with the first request: a
// game that never sends never touches either. At the end of the program the
// thread drops what is still on its way, unanswered.
#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/kit.h"

namespace kit {

namespace {

// More than any answer of a board, or any replay it hands out.
constexpr std::size_t kLargestAnswerBytes = 16u << 20;
// How long the thread sleeps between looks when nothing wakes it.
constexpr int kLookEveryMs = 1000;

struct Transfer {
    int handle;
    HttpRequest request;
    HttpAnswer answer{0, "", -1};
    curl_slist* headers = nullptr;
};

size_t takeBody(char* bytes, size_t size, size_t count, void* into) {
    std::string& body = static_cast<Transfer*>(into)->answer.body;
    if (body.size() + size * count > kLargestAnswerBytes) return 0;
    body.append(bytes, size * count);
    return size * count;
}

// Retry-After in seconds; the other form, a date, counts as none.
size_t takeHeader(char* bytes, size_t size, size_t count, void* into) {
    HttpAnswer& answer = static_cast<Transfer*>(into)->answer;
    std::string line(bytes, size * count);
    const std::string name = "retry-after:";
    // Each answer starts with its status line: a 100 Continue's headers are not the answer's.
    if (line.compare(0, 5, "HTTP/") == 0) answer.retryAfterSeconds = -1;
    if (line.size() <= name.size()) return size * count;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return size * count;
    }
    std::size_t start = line.find_first_not_of(" \t", name.size());
    std::size_t end = line.find_first_not_of("0123456789", start);
    bool digits = start != std::string::npos && end != start && end - start <= 9 &&
                  (end == std::string::npos || line.find_first_not_of(" \t\r\n", end) == std::string::npos);
    if (digits) answer.retryAfterSeconds = std::atoi(line.c_str() + start);
    return size * count;
}

CURL* prepare(Transfer& transfer) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return nullptr;
    const HttpRequest& request = transfer.request;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(kRequestSeconds));
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, takeHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    if (request.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    } else if (request.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    // The body goes at once: no second round trip for a 100 Continue.
    transfer.headers = curl_slist_append(transfer.headers, "Expect:");
    if (!request.contentType.empty()) {
        transfer.headers = curl_slist_append(transfer.headers, ("Content-Type: " + request.contentType).c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    return easy;
}

class Carrier {
public:
    Carrier() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        thread = std::thread([this] { carry(); });
    }

    ~Carrier() {
        {
            std::lock_guard<std::mutex> hold(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    Carrier(const Carrier&) = delete;
    Carrier& operator=(const Carrier&) = delete;

    int start(const HttpRequest& request) {
        int handle;
        {
            std::lock_guard<std::mutex> hold(mutex);
            handle = nextHandle++;
            auto transfer = std::make_unique<Transfer>();
            transfer->handle = handle;
            transfer->request = request;
            handedOver.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi);
        return handle;
    }

    bool take(int handle, HttpAnswer& answer) {
        std::lock_guard<std::mutex> hold(mutex);
        auto found = answered.find(handle);
        if (found == answered.end()) return false;
        answer = std::move(found->second);
        answered.erase(found);
        return true;
    }

private:
    // The thread: begins what was handed over, moves what is on its way, and
    // hands back what has come to an end.
    void carry() {
        std::map<CURL*, std::unique_ptr<Transfer>> onTheWay;
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> begun;
            {
                std::lock_guard<std::mutex> hold(mutex);
                if (stopping) break;
                begun.swap(handedOver);
            }
            for (std::unique_ptr<Transfer>& transfer : begun) {
                CURL* easy = prepare(*transfer);
                if (easy == nullptr || curl_multi_add_handle(multi, easy) != CURLM_OK) {
                    if (easy != nullptr) curl_easy_cleanup(easy);
                    finish(*transfer);
                    continue;
                }
                onTheWay[easy] = std::move(transfer);
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                Transfer& transfer = *onTheWay[easy];
                long status = 0;
                if (message->data.result == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                transfer.answer.status = static_cast<int>(status);
                if (status == 0) transfer.answer = HttpAnswer{0, "", -1};
                curl_multi_remove_handle(multi, easy);
                curl_easy_cleanup(easy);
                finish(transfer);
                onTheWay.erase(easy);
            }
            curl_multi_poll(multi, nullptr, 0, kLookEveryMs, nullptr);
        }
        for (auto& [easy, transfer] : onTheWay) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            curl_slist_free_all(transfer->headers);
        }
    }

    void finish(Transfer& transfer) {
        curl_slist_free_all(transfer.headers);
        transfer.headers = nullptr;
        std::lock_guard<std::mutex> hold(mutex);
        answered[transfer.handle] = std::move(transfer.answer);
    }

    std::mutex mutex;  // holds the three below
    std::vector<std::unique_ptr<Transfer>> handedOver;
    std::map<int, HttpAnswer> answered;
    bool stopping = false;
    int nextHandle = 0;
    CURLM* multi = nullptr;
    std::thread thread;
};

Carrier& carrier() {
    static Carrier theCarrier;
    return theCarrier;
}

}  // namespace

int startRequest(const HttpRequest& request) { return carrier().start(request); }

bool takeAnswer(int request, HttpAnswer& answer) { return carrier().take(request, answer); }

// No address serves a program on the desktop.
std::string pageAddress() { return ""; }

}  // namespace kit
