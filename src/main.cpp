// ネモリス: the program. Loading hands over to the title screen, or, given a
// replay, to the game it keeps; --verify checks a replay with no window;
// --scores names the board that games are sent to.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/score_sender.h"
#include "app/screens.h"
#include "platform/kit.h"
#include "saves/replay_files.h"

namespace {

Replay replayToWatch;

Scene* makeWatching() { return makeWatchScreen(replayToWatch); }

// Plays the file's game through with no window and prints one line,
// "ring 210 frames 5321 ok" or what is wrong: exit code 0 when the game comes
// to the file's result, else 1.
int verifyReplayFile(const char* path) {
    const ReplayCheck check = checkReplayFile(path);
    std::printf("%s\n", verdictLine(check).c_str());
    return check.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string> arguments = kit::programArguments(argc, argv);
    auto scores = std::find(arguments.begin(), arguments.end(), "--scores");
    if (scores != arguments.end()) {
        if (scores + 1 == arguments.end()) {
            std::fprintf(stderr, "usage: nemoris [--scores URL] [--verify FILE | --replay FILE]\n");
            return 2;
        }
        commandLineBoard = *(scores + 1);
        arguments.erase(scores, scores + 2);
    }
    const std::string option = arguments.size() > 1 ? arguments[1] : "";
    if (option == "--verify" || option == "--replay") {
        if (arguments.size() != 3) {
            std::fprintf(stderr, "usage: nemoris [--scores URL] [--verify FILE | --replay FILE]\n");
            return 2;
        }
        if (option == "--verify") return verifyReplayFile(arguments[2].c_str());
        // Checked before the window opens: a broken file never plays.
        const ReplayCheck check = checkReplayFile(arguments[2].c_str());
        if (!check.ok()) {
            std::printf("bad replay: %s\n", check.problem().c_str());
            return 1;
        }
        replayToWatch = check.replay;
        return runProgram(makeWatching);
    }
    return runProgram(makeTitleScreen);
}
