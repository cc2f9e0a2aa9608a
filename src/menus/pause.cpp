/*
 * Places the resume and title buttons side by side; update hands back `next`.
 */
#include "menus/pause.h"

Pause::Pause(PlayState* state)
    : ScenePlay(state), resumeButton(TextButton::placedAt(250, 350, "再開", 4)),
      titleButton(TextButton::placedAt(430, 350, "タイトル", 8)) {}
Pause::~Pause() {}
Scene* Pause::update() { return next; }
void Pause::process() {}
void Pause::draw() const {}
