#include "play/parent_play.h"

#include "app/assets.h"
#include "app/input.h"
#include "app/screens.h"
#include "play/game_over.h"
#include "play/pause.h"
#include "play/playing.h"
#include "play/ready.h"
#include "saves/replay_files.h"

namespace {

constexpr int kFastWatchSteps = 4;  // frames per frame while Space is held
constexpr int kReplayMarkX = 700;   // the mark stands in the bottom right corner
constexpr int kReplayMarkY = 566;

Replay lastGame;
bool hasLastGame = false;

bool ranTheRules(PlayStep step) { return step != PlayStep::Stands && step != PlayStep::Resumes; }

ScenePlay* screenGoingOn(PlayState* state) {
    if (state->readying) return new Ready(state);
    return new Playing(state);
}

}  // namespace

const Replay* lastGameReplay() { return hasLastGame ? &lastGame : nullptr; }

ParentPlay::ParentPlay(GameMode mode, kit::Point mouse) : playState(new PlayState{}) {
    // The clock chooses the game; nothing before it enters the game's chance.
    const auto seed = static_cast<std::uint32_t>(kit::milliseconds());
    recorder.begin(mode, seed, mouse);
    initPlayState(*playState, mode, mouse, seed);
    // A pad's right stick aims as the bow points: from the archer's hand.
    kit::setAimCentre({playState->archer.restHandX, playState->archer.restHandY});
    subScene.reset(new Ready(playState.get()));
}

ParentPlay::ParentPlay(const Replay& replay)
    : playState(new PlayState{}), watched(new Replay(replay)), watcher(new ReplayReader(*watched)) {
    initPlayState(*playState, replay.mode, replay.startMouse, replay.seed);
    playState->watched = true;
    subScene.reset(new Ready(playState.get()));
}

ParentPlay::~ParentPlay() {
    subScene.reset();
    kit::stopSound(assets->sndGame);
}

void ParentPlay::quit() { subScene->quit(); }

Scene* ParentPlay::update() {
    if (watched) return watchFrames();
    const PlayInput frame = playInputOf(input);
    Scene* result = this;
    if (!runScreen(frame, result)) return result;
    if (ranTheRules(subScene->step)) recorder.record(frame);
    followStep();
    return this;
}

bool ParentPlay::runScreen(const PlayInput& frame, Scene*& result) {
    subScene->frame = frame;
    result = subScene->update();
    // The frame loop then destroys this game with its screen.
    if (result != subScene.get()) return false;
    result = this;
    return true;
}

void ParentPlay::followStep() {
    switch (subScene->step) {
        case PlayStep::Goes:
        case PlayStep::Stands:
            break;
        case PlayStep::Starts:
            kit::playSound(assets->sndGame, kit::Playback::Loop, true);
            switchTo(new Playing(playState.get()));
            break;
        case PlayStep::Pauses:
            kit::stopSound(assets->sndGame);
            // A replay kept no frames of the pause screen: it goes on at its next frame.
            if (!watched) switchTo(new Pause(playState.get()));
            break;
        case PlayStep::Resumes:
            resumeMusic();
            switchTo(screenGoingOn(playState.get()));
            break;
        case PlayStep::Ends: {
            const Replay* played = nullptr;
            if (watched) {
                watchedToEnd = true;
                lastGame = *watched;
                hasLastGame = true;
            } else {
                recorder.finish(*playState);
                // A game too long to keep leaves none to watch or send, not the one before.
                hasLastGame = recorder.keeping();
                if (hasLastGame) {
                    lastGame = recorder.replay();
                    played = &lastGame;
                }
            }
            auto* over = new GameOver(playState.get(), played);
            switchTo(over);
            if (played != nullptr) keepReplayFiles(lastGame, over->setsNewBest());
            break;
        }
    }
}

void ParentPlay::switchTo(ScenePlay* screen) { subScene.reset(screen); }

void ParentPlay::resumeMusic() const {
    if (!playState->readying) kit::playSound(assets->sndGame, kit::Playback::Loop, false);
}

Scene* ParentPlay::watchFrames() {
    Scene* result = this;
    if (watchedToEnd) {
        if (!runScreen(playInputOf(input), result)) return result;
    } else {
        // The watcher's own Esc or right button: back to the title.
        if (pauseAsked()) return makeTitleScreen();
        const int steps = input.current.keys[kit::kKeySpace] != 0 ? kFastWatchSteps : 1;
        for (int step = 0; step < steps && !watchedToEnd; ++step) watchFrame();
    }
    kit::drawText(kReplayMarkX, kReplayMarkY, "REPLAY", assets->colHud, assets->fontHud);
    return result;
}

void ParentPlay::watchFrame() {
    PlayInput frame{};
    // The replay was checked to end on its result screen before it began.
    if (!watcher->next(frame)) return;
    if (playState->paused) resumeMusic();
    Scene* result = this;
    // The countdown and play stay in the game.
    runScreen(frame, result);
    followStep();
}

Scene* makeGameScreen(GameMode mode, kit::Point mouse) { return new ParentPlay(mode, mouse); }

Scene* makeWatchScreen(const Replay& replay) { return new ParentPlay(replay); }
