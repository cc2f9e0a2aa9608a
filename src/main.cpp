// ネモリス: the program. Loading hands over to the title screen, or, given a
// replay, to the game it keeps; --verify checks a replay with no window.
#include <cstdio>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "menus/title.h"
#include "play/parent_play.h"
#include "platform/kit.h"
#include "play/replay.h"

namespace {

Replay replayToWatch;

Scene* makeTitle() { return new Title; }

Scene* makeWatching() { return new ParentPlay(replayToWatch); }

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> arguments = kit::programArguments(argc, argv);
    const bool withFile = arguments.size() == 3;
    if (withFile && arguments[1] == "--verify") return verifyReplayFile(arguments[2].c_str());
    if (withFile && arguments[1] == "--replay") {
        // Checked before the window opens: a broken file never plays.
        std::string problem = readReplayFile(arguments[2].c_str(), replayToWatch);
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
