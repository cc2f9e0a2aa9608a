// One game, from the countdown to the result screen, seen by the frame loop
// as a single screen that runs sub-screens of its own.
#pragma once

#include <memory>
#include <string>

#include "platform/kit.h"
#include "play/game_mode.h"
#include "play/replay.h"
#include "play/scene_play.h"

class ParentPlay : public Scene {
public:
    // A new game, recorded as it is played; the archer first aims at `mouse`.
    ParentPlay(GameMode mode, kit::Point mouse);
    // A recorded game played again as it was, checked beforehand.
    explicit ParentPlay(const Replay& replay);
    ~ParentPlay() override;
    Scene* update() override;

private:
    // Runs the sub-screen's update and takes over the screen it returns;
    // false when that is a screen for the frame loop, in `result`.
    bool runSubScene(Scene*& result);
    void keepReplay(bool newBest);
    // A frame of watching: one recorded frame, or four while Space is held,
    // then the REPLAY mark; the result screen then runs as ever.
    Scene* watchFrames();
    bool watchFrame(Scene*& result);

    ScenePlay* subScene;   // owned
    PlayState* playState;  // owned
    ReplayRecorder recorder;
    std::unique_ptr<Replay> watched;        // the replay being watched, or null
    std::unique_ptr<ReplayReader> watcher;  // its frames still to come
    std::unique_ptr<AssetTable> watchedTable;  // the pictures with the sizes the replay was played with
    bool watchedToEnd = false;              // its result screen is up
};

// Where a game's replays are kept beside the save file: the last game of
// the mode, and the game of its best score.
std::string lastReplayPath(GameMode mode);
std::string bestReplayPath(GameMode mode);
// The last game that came to its result screen, played or watched; null before.
const Replay* lastGameReplay();
