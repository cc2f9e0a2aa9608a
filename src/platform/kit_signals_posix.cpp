// A hang-up asks the game to end in order, so that screens still write the
// save file on the way out; SDL already does so for SIGINT and SIGTERM. A
// display or a board that goes away while the game writes to it is an error
// of that write, not a silent death by SIGPIPE: Xlib then ends the game as it
// does whenever the display is lost, and a request fails as any that finds
// no server.
#include <csignal>

#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

volatile std::sig_atomic_t hangUp = 0;
bool caught = false;

void onHangUp(int) { hangUp = 1; }

}  // namespace

void catchSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    hangUp = 0;
    struct sigaction action = {};
    struct sigaction previous = {};
    action.sa_handler = onHangUp;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGHUP, nullptr, &previous) != 0) return;
    // Started under nohup: the player asked for hang-ups to be ignored.
    if (previous.sa_handler != SIG_DFL) return;
    caught = sigaction(SIGHUP, &action, nullptr) == 0;
}

void releaseHangUp() {
    if (!caught) return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, nullptr);
    caught = false;
}

bool hangUpRequested() { return hangUp != 0; }

}  // namespace kit::sdl
