// The API (docs/scores-api.md): games sent in, boards, replays and health.
#pragma once

#include <httplib.h>

#include "server/rate_limits.h"
#include "server/storage.h"

constexpr std::size_t kLargestReplayBody = 64 * 1024;  // bytes

// `forwardedFor`: the player's address, for the limit on submissions, is the
// last in X-Forwarded-For, as a reverse proxy in front of the server writes it.
void addRoutes(httplib::Server& http, Storage& storage, SubmissionLimit& submissions, bool forwardedFor);
