// The network in the page, through the browser's fetch: the page has one
// thread, and fetch never holds it. Each request's answer waits in the page's
// table until the game picks it up.
#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/kit.h"

namespace kit {

namespace {

int nextHandle = 0;

// Where the page came from; none for a page opened from a file, or in Node.
EM_JS(int, pageOrigin, (char* into, int size), {
    if (typeof location !== "object" || (location.protocol !== "http:" && location.protocol !== "https:")) return 0;
    stringToUTF8(location.origin, into, size);
    return 1;
});


EM_JS(void, fetchInBackground,
      (int handle, const char* method, const char* url, const std::uint8_t* body, int size, const char* type,
       int timeoutMs),
      {
          const answers = Module.netAnswers = Module.netAnswers || {};
          const options = {method: UTF8ToString(method), headers: {}, cache: "no-store"};
          if (size > 0) {
              options.body = HEAPU8.slice(body, body + size);
              options.headers["Content-Type"] = UTF8ToString(type);
          }
          const giveUp = new AbortController();
          options.signal = giveUp.signal;
          const timer = setTimeout(function() { giveUp.abort(); }, timeoutMs);
          fetch(UTF8ToString(url), options)
              .then(function(response) {
                  return response.arrayBuffer().then(function(bytes) {
                      // A date in its place is no number: none.
                      const retry = (response.headers.get("Retry-After") || "").trim();
                      const seconds = retry.length > 0 && retry.length <= 9 &&
                                      retry.split("").every(function(c) { return c >= "0" && c <= "9"; });
                      answers[handle] = {
                          status: response.status,
                          body: new Uint8Array(bytes),
                          retryAfter: seconds ? parseInt(retry, 10) : -1
                      };
                  });
              })
              .catch(function() { answers[handle] = {status: 0, body: new Uint8Array(0), retryAfter: -1}; })
              .finally(function() { clearTimeout(timer); });
      });

// The answer's status, or -1 while it has not come.
EM_JS(int, answerStatus, (int handle), {
    const answer = Module.netAnswers && Module.netAnswers[handle];
    return answer ? answer.status : -1;
});

EM_JS(int, answerSize, (int handle), { return Module.netAnswers[handle].body.length; });

EM_JS(int, answerRetryAfter, (int handle), { return Module.netAnswers[handle].retryAfter; });

// Copies the body into `into` and forgets the answer.
EM_JS(void, takeAnswerBody, (int handle, char* into), {
    HEAPU8.set(Module.netAnswers[handle].body, into);
    delete Module.netAnswers[handle];
});

}  // namespace

int startRequest(const HttpRequest& request) {
    int handle = nextHandle++;
    fetchInBackground(handle, request.method.c_str(), request.url.c_str(), request.body.data(),
                      static_cast<int>(request.body.size()), request.contentType.c_str(), kRequestSeconds * 1000);
    return handle;
}

bool takeAnswer(int request, HttpAnswer& answer) {
    int status = answerStatus(request);
    if (status < 0) return false;
    answer.status = status;
    answer.retryAfterSeconds = answerRetryAfter(request);
    answer.body.assign(static_cast<std::size_t>(answerSize(request)), '\0');
    takeAnswerBody(request, answer.body.data());
    return true;
}

std::string pageAddress() {
    constexpr int kLongestAddress = 2048;
    std::vector<char> address(kLongestAddress, '\0');
    return pageOrigin(address.data(), kLongestAddress) != 0 ? address.data() : "";
}

}  // namespace kit
