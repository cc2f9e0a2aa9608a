#include "play/parent_play.h"

#include "play/play_state.h"

ParentPlay::ParentPlay(int) : subScene(nullptr), playState(nullptr) {}
ParentPlay::~ParentPlay() {}
Scene* ParentPlay::update() { return next; }

Ready::Ready(PlayState* state) : ScenePlay(state) {}
Ready::~Ready() {}
Scene* Ready::update() { return next; }
