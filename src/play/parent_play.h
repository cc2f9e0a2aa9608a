// One game, from the countdown to the result screen, seen by the frame loop
// as a single screen that runs sub-screens of its own: it hands the frame's
// hands to the screen, keeps the replay, and hands over between its screens
// on what each says came of its frame.
#pragma once

#include <memory>

#include "platform/kit.h"
#include "play/scene_play.h"
#include "replays/replay_file.h"
#include "rules/game_mode.h"
#include "rules/play_state.h"

class ParentPlay : public Scene {
public:
    // A new game, recorded as it is played; the archer first aims at `mouse`.
    ParentPlay(GameMode mode, kit::Point mouse);
    // A recorded game played again as it was, checked beforehand.
    explicit ParentPlay(const Replay& replay);
    ~ParentPlay() override;
    Scene* update() override;

private:
    // Runs the screen on the frame; false when it left the game for a screen
    // of the frame loop's, in `result`.
    bool runScreen(const PlayInput& frame, Scene*& result);
    // The handover that the screen's step asks for.
    void followStep();
    void switchTo(ScenePlay* screen);
    // The game music goes on from where the pause stopped it, unless the
    // countdown is still to end.
    void resumeMusic() const;
    // A frame of watching: one recorded frame, or four while Space is held,
    // then the REPLAY mark; the result screen then runs as ever.
    Scene* watchFrames();
    void watchFrame();

    std::unique_ptr<PlayState> playState;
    std::unique_ptr<ScenePlay> subScene;  // goes before the state it shows
    ReplayRecorder recorder;
    std::unique_ptr<Replay> watched;        // the replay being watched, or null
    std::unique_ptr<ReplayReader> watcher;  // its frames still to come
    bool watchedToEnd = false;              // its result screen is up
};

// The last game that came to its result screen, played or watched; null before.
const Replay* lastGameReplay();
