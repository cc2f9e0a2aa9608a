// The network on Windows, through WinHTTP: each request goes out on a thread
// of its own, so that a frame only hands it over and picks its answer up.
// WinHTTP bounds each step of a request, not the whole: a request not
// answered in kRequestSeconds counts as unanswered all the same, and its
// thread lets go of it whenever WinHTTP does. Threads still on their way at
// the end of the program end with it.
#include <windows.h>
#include <winhttp.h>

#include <map>
#include <string>

#include "platform/kit.h"

namespace kit {

namespace {

struct Transfer {
    HttpRequest request;
    HttpAnswer answer{0, "", -1};
    ULONGLONG startedMs;
    bool done;       // the thread has filled the answer in
    bool abandoned;  // taken as unanswered: the thread lets go of it
};

// Holds the table and every transfer in it, for the game and the threads.
struct Table {
    Table() { InitializeCriticalSection(&guard); }
    CRITICAL_SECTION guard;
    std::map<int, Transfer*> transfers;
    int nextHandle = 0;
};

Table& table() {
    static Table theTable;
    return theTable;
}

std::wstring widen(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0) return L"";
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
    wide.pop_back();
    return wide;
}

// The request sent and its answer read, or an answer of status 0.
HttpAnswer fetch(const HttpRequest& request) {
    HttpAnswer answer{0, "", -1};
    std::wstring url = widen(request.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) return answer;
    std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                        std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";
    const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    const int stepMs = kRequestSeconds * 1000;

    HINTERNET session =
        WinHttpOpen(L"nemoris", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    HINTERNET connection = session ? WinHttpConnect(session, host.c_str(), parts.nPort, 0) : nullptr;
    HINTERNET sent = connection ? WinHttpOpenRequest(connection, widen(request.method).c_str(), path.c_str(), nullptr,
                                                     WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, secure)
                                : nullptr;
    std::wstring headers = request.contentType.empty() ? L"" : L"Content-Type: " + widen(request.contentType);
    void* body = request.body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<std::uint8_t*>(request.body.data());
    const DWORD size = static_cast<DWORD>(request.body.size());
    bool answered = sent && WinHttpSetTimeouts(sent, stepMs, stepMs, stepMs, stepMs) &&
                    WinHttpSendRequest(sent, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                                       static_cast<DWORD>(-1), body, size, size, 0) &&
                    WinHttpReceiveResponse(sent, nullptr);
    DWORD status = 0;
    DWORD fieldSize = sizeof(status);
    answered =
        answered && WinHttpQueryHeaders(sent, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &fieldSize, WINHTTP_NO_HEADER_INDEX);
    while (answered) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(sent, &available)) answered = false;
        if (!answered || available == 0) break;
        std::string chunk(available, '\0');
        DWORD read = 0;
        if (!WinHttpReadData(sent, chunk.data(), available, &read)) answered = false;
        answer.body.append(chunk, 0, read);
    }
    if (answered) {
        answer.status = static_cast<int>(status);
        // A date in its place is no number: none.
        DWORD seconds = 0;
        fieldSize = sizeof(seconds);
        if (WinHttpQueryHeaders(sent, WINHTTP_QUERY_RETRY_AFTER | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &seconds, &fieldSize, WINHTTP_NO_HEADER_INDEX)) {
            answer.retryAfterSeconds = static_cast<int>(seconds);
        }
    } else {
        answer.body.clear();
    }
    if (sent) WinHttpCloseHandle(sent);
    if (connection) WinHttpCloseHandle(connection);
    if (session) WinHttpCloseHandle(session);
    return answer;
}

DWORD WINAPI carry(void* given) {
    Transfer* transfer = static_cast<Transfer*>(given);
    HttpAnswer answer = fetch(transfer->request);
    Table& held = table();
    EnterCriticalSection(&held.guard);
    if (transfer->abandoned) {
        delete transfer;
    } else {
        transfer->answer = std::move(answer);
        transfer->done = true;
    }
    LeaveCriticalSection(&held.guard);
    return 0;
}

}  // namespace

int startRequest(const HttpRequest& request) {
    Table& held = table();
    Transfer* transfer = new Transfer{request, HttpAnswer{0, "", -1}, GetTickCount64(), false, false};
    EnterCriticalSection(&held.guard);
    int handle = held.nextHandle++;
    held.transfers[handle] = transfer;
    LeaveCriticalSection(&held.guard);
    HANDLE thread = CreateThread(nullptr, 0, carry, transfer, 0, nullptr);
    if (thread != nullptr) {
        CloseHandle(thread);
    } else {
        EnterCriticalSection(&held.guard);
        transfer->done = true;
        LeaveCriticalSection(&held.guard);
    }
    return handle;
}

bool takeAnswer(int request, HttpAnswer& answer) {
    Table& held = table();
    EnterCriticalSection(&held.guard);
    auto found = held.transfers.find(request);
    bool taken = false;
    if (found != held.transfers.end()) {
        Transfer* transfer = found->second;
        if (transfer->done) {
            answer = std::move(transfer->answer);
            delete transfer;
            taken = true;
        } else if (GetTickCount64() - transfer->startedMs > static_cast<ULONGLONG>(kRequestSeconds) * 1000) {
            answer = HttpAnswer{0, "", -1};
            transfer->abandoned = true;
            taken = true;
        }
        if (taken) held.transfers.erase(found);
    }
    LeaveCriticalSection(&held.guard);
    return taken;
}

// No address serves a program on the desktop.
std::string pageAddress() { return ""; }

}  // namespace kit
