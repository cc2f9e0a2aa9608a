#include "play/parent_play.h"

#include "app/assets.h"
#include "app/input.h"
#include "menus/title.h"
#include "platform/kit.h"
#include "play/game_over.h"
#include "play/pause.h"
#include "play/play_state.h"
#include "play/playing.h"
#include "play/ready.h"

namespace {

constexpr int kFastWatchSteps = 4;  // frames per frame while Space is held
constexpr int kReplayMarkX = 700;   // the mark stands in the bottom right corner
constexpr int kReplayMarkY = 566;

constexpr const char* kReplayFolder = "data/replays";

Replay lastGame;
bool hasLastGame = false;

// The screens on which the game goes on: each of their frames is recorded.
bool advancesTheGame(const ScenePlay* screen) {
    return dynamic_cast<const Ready*>(screen) != nullptr || dynamic_cast<const PlayingRing*>(screen) != nullptr ||
           dynamic_cast<const PlayingBlock*>(screen) != nullptr;
}

void writeReplay(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // A replay that cannot be written is only a replay lost: the game goes on.
    kit::writePlayerFile(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

std::string lastReplayPath(GameMode mode) { return std::string(kReplayFolder) + "/last-" + modeName(mode) + ".nrp"; }

std::string bestReplayPath(GameMode mode) { return std::string(kReplayFolder) + "/best-" + modeName(mode) + ".nrp"; }

const Replay* lastGameReplay() { return hasLastGame ? &lastGame : nullptr; }

ParentPlay::ParentPlay(GameMode mode, kit::Point mouse) : subScene(nullptr), playState(new PlayState{}) {
    recorder.begin(mode, mouse, *assets);
    initPlayState(*playState, mode, *assets, mouse);
    // A pad's right stick aims as the bow points: from the archer's hand.
    kit::setAimCentre({playState->archer.restHandX, playState->archer.restHandY});
    subScene = new Ready(playState);
}

ParentPlay::ParentPlay(const Replay& replay)
    : subScene(nullptr),
      playState(new PlayState{}),
      watched(new Replay(replay)),
      watcher(new ReplayReader(*watched)),
      watchedTable(new AssetTable(rulesTable(replay, assets))) {
    kit::seedRandom(static_cast<int>(replay.seed));
    initPlayState(*playState, replay.mode, *watchedTable, replay.startMouse);
    playState->watched = true;
    subScene = new Ready(playState);
}

ParentPlay::~ParentPlay() {
    // The sub-screen goes first: a pause screen resumes the game music in its
    // destructor, and it must not carry over into the next screen.
    delete subScene;
    kit::stopSound(assets->sndGame);
    delete playState;
}

Scene* ParentPlay::update() {
    if (watched) return watchFrames();
    const bool going = advancesTheGame(subScene);
    subScene->frame = playInputOf(input);
    if (going) recorder.record(subScene->frame);
    Scene* result = this;
    if (!runSubScene(result)) return result;
    if (going) {
        if (const auto* over = dynamic_cast<const GameOver*>(subScene)) keepReplay(over->setsNewBest());
    }
    return this;
}

bool ParentPlay::runSubScene(Scene*& result) {
    result = subScene->update();
    ScenePlay* nextSub = dynamic_cast<ScenePlay*>(result);
    // Anything but a screen of this game is for the frame loop, which then
    // destroys this game with its sub-screen.
    if (!nextSub) return false;
    if (nextSub != subScene) {
        delete subScene;
        subScene = nextSub;
    }
    result = this;
    return true;
}

void ParentPlay::keepReplay(bool newBest) {
    recorder.finish(*playState);
    if (!recorder.keeping()) return;
    lastGame = recorder.replay();
    hasLastGame = true;
    if (!kit::makePlayerFolder(kReplayFolder)) return;
    const std::vector<std::uint8_t> bytes = encodeReplay(lastGame);
    writeReplay(lastReplayPath(lastGame.mode), bytes);
    if (newBest) writeReplay(bestReplayPath(lastGame.mode), bytes);
}

Scene* ParentPlay::watchFrames() {
    Scene* result = this;
    if (watchedToEnd) {
        if (!runSubScene(result)) return result;
    } else {
        // The watcher's own Esc or right button: back to the title.
        if (pauseAsked()) return new Title;
        const int steps = input.current.keys[kit::kKeySpace] != 0 ? kFastWatchSteps : 1;
        for (int step = 0; step < steps && !watchedToEnd; ++step) {
            if (!watchFrame(result)) return result;
        }
    }
    kit::drawText(kReplayMarkX, kReplayMarkY, "REPLAY", assets->colHud, assets->fontHud);
    return result;
}

bool ParentPlay::watchFrame(Scene*& result) {
    PlayInput frame{};
    // The replay was checked to end on its result screen before it began.
    if (!watcher->next(frame)) return true;
    // The pause screen's time was not play and was not kept: the game goes
    // on at once, as the player's resume left it.
    if (dynamic_cast<Pause*>(subScene) != nullptr) {
        resumeAfterPause(*playState, frame.leftWasDown);
        ScenePlay* resumed = playState->readying ? new Ready(playState) : makePlayScreen(playState);
        delete subScene;
        subScene = resumed;
    }
    subScene->frame = frame;
    const bool stays = runSubScene(result);
    if (stays && dynamic_cast<GameOver*>(subScene) != nullptr) {
        watchedToEnd = true;
        lastGame = *watched;
        hasLastGame = true;
    }
    return stays;
}
