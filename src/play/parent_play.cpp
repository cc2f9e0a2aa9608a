#include "play/parent_play.h"

#include "app/assets.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "menus/pause.h"
#include "platform/kit.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/playing.h"

ParentPlay::ParentPlay(GameMode mode, kit::Point mouse) : subScene(nullptr), playState(new PlayState{}) {
    initPlayState(*playState, mode, *assets, mouse);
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
    Scene* result = subScene->update();
    ScenePlay* nextSub = dynamic_cast<ScenePlay*>(result);
    // Anything but a screen of this game is for the frame loop, which then
    // destroys this game with its sub-screen.
    if (!nextSub) return result;
    if (nextSub != subScene) {
        delete subScene;
        subScene = nextSub;
    }
    return this;
}

Ready::Ready(PlayState* state) : ScenePlay(state) {}

Ready::~Ready() {
    // Paused, the game is still in its countdown, and its music still to come.
    if (pausing) return;
    kit::playSound(assets->sndGame, kit::Playback::Loop, true);
    playState->readying = false;
}

Scene* Ready::update() {
    drawPlayField(*playState);
    kit::drawText(300, 240, "READY?", kit::color(255, 0, 0), assets->fontBanner);
    // Esc pauses the countdown too; the right button, as ever, only play.
    if (inputIs(kit::kKeyEscape, InputPhase::JustPressed)) {
        pausing = true;
        next = new Pause(playState);
    } else if (frames < static_cast<unsigned>(2 * framePacer.fps)) {
        ++frames;
    } else {
        next = makePlayScreen(playState);
    }
    return next;
}
