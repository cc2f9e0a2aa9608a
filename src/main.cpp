// ネモリス: the program. Loading hands over to the title screen, or, given a
// replay, to the game it keeps; --verify checks a replay with no window.
#include <cstdio>
#include <cstring>

#include "app/frame_loop.h"
#include "menus/title.h"
#include "play/parent_play.h"
#include "play/replay.h"

namespace {

Replay replayToWatch;

Scene* makeTitle() { return new Title; }

Scene* makeWatching() { return new ParentPlay(replayToWatch); }

bool isOption(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && isOption(argv[1], "--verify")) return verifyReplayFile(argv[2]);
    if (argc == 3 && isOption(argv[1], "--replay")) {
        // Checked before the window opens: a broken file never plays.
        std::string problem = readReplayFile(argv[2], replayToWatch);
        ReplayResult reached{};
        if (problem.empty()) problem = checkReplay(replayToWatch, reached);
        if (!problem.empty()) {
            std::printf("bad replay: %s\n", problem.c_str());
            return 1;
        }
        return runProgram(makeWatching);
    }
    return runProgram(makeTitle);
}
