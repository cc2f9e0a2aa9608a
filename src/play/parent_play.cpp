#include "play/parent_play.h"

#include "app/assets.h"
#include "platform/kit.h"
#include "play/play_state.h"
#include "play/ready.h"

ParentPlay::ParentPlay(GameMode mode, kit::Point mouse) : subScene(nullptr), playState(new PlayState{}) {
    initPlayState(*playState, mode, *assets, mouse);
    // A pad's right stick aims as the bow points: from the archer's hand.
    kit::setAimCentre({playState->archer.restHandX, playState->archer.restHandY});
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
