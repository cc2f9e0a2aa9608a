/*
 * Places the retry and title buttons side by side at height 400; update hands `next` back to its
 * caller.
 */
#include "menus/game_over.h"

GameOver::GameOver(PlayState* state)
    : ScenePlay(state), retryButton(TextButton::placedAt(190, 400, "リトライ", 8)),
      titleButton(TextButton::placedAt(430, 400, "タイトル", 8)), rankTitle{} {}
GameOver::~GameOver() {}
Scene* GameOver::update() { return next; }
void GameOver::process() {}
void GameOver::draw() const {}
void GameOver::computeRankTitle() {}
int GameOver::jingle() const { return 0; }
