// The network of the logic tests: a scripted server. Each request the game
// makes is kept; it stays on its way until the test gives an answer, which
// the oldest unanswered request takes. Every test that sends starts from
// fake::resetNet().
#pragma once

#include <string>
#include <vector>

#include "platform/kit.h"

namespace fake {

void resetNet();
// The answer of the next request not yet answered, seen by its takeAnswer.
void answer(const kit::HttpAnswer& answer);
// Every request the game has made, in order.
std::vector<kit::HttpRequest>& requests();
// The game runs as a page served from `address`: pageAddress() says it.
void servePage(const std::string& address);
// Requests made and not yet taken back with their answer.
int requestsOnTheirWay();

}  // namespace fake
