// nemoris-scores: the score server, and the operator's commands on its
// database. See docs/scores-api.md.
#include <pthread.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "server/http_server.h"
#include "server/rate_limits.h"
#include "server/routes.h"
#include "server/storage.h"

namespace {

// Also passed to openStorage(), so the HTTP workers and the storage's figure change together.
constexpr int kWorkers = 8;

struct Options {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string database = "scores.db";
    std::string page;  // a folder served from /, when given
    int submissionsPerMinute = 60;
    bool forwardedFor = false;         // behind a reverse proxy that writes X-Forwarded-For
    std::vector<std::string> command;  // hide ID, hide-name NAME
};

constexpr const char* kUsage =
    "usage: nemoris-scores [--listen HOST:PORT] [--database FILE|postgresql://...] [--page FOLDER]\n"
    "                      [--submissions-per-minute N] [--forwarded-for]\n"
    "       nemoris-scores [--database ...] hide ID\n"
    "       nemoris-scores [--database ...] hide-name NAME\n";

// Digits only, so signs and blanks are refused. Nine at most keeps the number within an int:
// 999999999 fits. `value` is also written when it is out of range, so callers must heed the
// result.
bool parseWholeNumber(const std::string& text, int least, int most, int& value) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(text);
    return value >= least && value <= most;
}

// HOST:PORT, the host perhaps in brackets ([::1]:8787).
bool parseListen(const std::string& text, Options& options) {
    // The last colon, since an IPv6 address has its own: "[::1]:8787" is split at index 5 into
    // "[::1]" and "8787", and the host then loses its brackets, which getaddrinfo() does not take.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    options.host = host;
    return parseWholeNumber(text.substr(colon + 1), 0, 65535, options.port);
}

bool parseOptions(int argc, char* argv[], Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // An option that lacks its value matches no branch but the last, and the usage is shown.
        const bool hasValue = i + 1 < argc;
        if (word == "--listen" && hasValue) {
            if (!parseListen(argv[++i], options)) return false;
        } else if (word == "--database" && hasValue) {
            options.database = argv[++i];
        } else if (word == "--page" && hasValue) {
            options.page = argv[++i];
        } else if (word == "--submissions-per-minute" && hasValue) {
            if (!parseWholeNumber(argv[++i], 1, 1000000, options.submissionsPerMinute)) return false;
        } else if (word == "--forwarded-for") {
            options.forwardedFor = true;
        } else if ((word == "hide" || word == "hide-name") && i + 2 == argc) {
            // A command and its argument must be the last two words, so options go before them.
            // runCommand() relies on there being exactly two entries.
            options.command = {word, argv[++i]};
        } else {
            return false;
        }
    }
    return true;
}

// Returns the exit status. hideName() reports no count, so a name without games ends in success
// too, while an unknown ID gives 1.
int runCommand(const Options& options, Storage& storage) {
    const std::string& what = options.command[1];
    if (options.command[0] == "hide-name") {
        storage.hideName(what);
        std::printf("hidden: every game of %s\n", what.c_str());
        return 0;
    }
    if (!storage.hide(what)) {
        std::fprintf(stderr, "nemoris-scores: no game %s\n", what.c_str());
        return 1;
    }
    std::printf("hidden: %s\n", what.c_str());
    return 0;
}

// Every idle connection holds a descriptor; the soft limit is raised to what
// the system allows.
void allowManyConnections() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        // A failure is let pass: the old limit stays, and acceptAll() makes room when descriptors
        // run out.
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

int serve(const Options& options, Storage& storage) {
    // SIGTERM and SIGINT are taken by this thread alone, and only here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Threads inherit the mask, so this comes before the serving thread and its workers are
    // started. A signal that arrives early stays pending until sigwait() takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // ConnectionStream already asks for no signal on its own sends; this covers the process's
    // other writes to a closed pipe or socket.
    std::signal(SIGPIPE, SIG_IGN);
    allowManyConnections();

    SubmissionLimit submissions(options.submissionsPerMinute);
    HttpServer http(kWorkers, kLargestReplayBody);
    addRoutes(http, storage, submissions, options.forwardedFor);
    if (!options.page.empty() && !http.set_mount_point("/", options.page)) {
        std::fprintf(stderr, "nemoris-scores: %s is not a folder\n", options.page.c_str());
        return 1;
    }
    std::string problem;
    if (!http.open(options.host, options.port, problem)) {
        std::fprintf(stderr, "nemoris-scores: cannot listen on %s:%d: %s\n", options.host.c_str(), options.port,
                     problem.c_str());
        return 1;
    }
    // Prints http.port(), not the option, which may have been 0.
    std::printf("nemoris-scores: listening on %s:%d\n", options.host.c_str(), http.port());
    // Into a file or a pipe, stdout is buffered in blocks, and the line would stay unseen while
    // the server runs.
    std::fflush(stdout);

    // serve() blocks until stop(), so it gets a thread of its own and this one is free to wait for
    // a signal. The socket is already open, so a bad address has been reported before this.
    std::thread serving([&http] { http.serve(); });
    int signal = 0;
    sigwait(&stopSignals, &signal);
    http.stop();
    // Joined before `http` goes out of scope, as the thread uses it; destroying a std::thread that
    // is not joined would also end the process.
    serving.join();
    std::printf("nemoris-scores: stopped\n");
    return 0;
}

}  // namespace

// The exit status is 2 for a wrong command line, 1 for a failure and 0 otherwise.
int main(int argc, char* argv[]) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        std::unique_ptr<Storage> storage = openStorage(options.database, kWorkers);
        if (!options.command.empty()) return runCommand(options, *storage);
        // A silent database does not keep the server from starting. Commands skip this check.
        if (!storage->answers()) {
            std::fprintf(stderr, "nemoris-scores: the database does not answer yet; until it does, 503\n");
        }
        return serve(options, *storage);
    } catch (const StorageDown& down) {
        std::fprintf(stderr, "nemoris-scores: %s\n", down.what());
        return 1;
    }
}
