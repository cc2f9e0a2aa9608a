// The screens that the menus and the games start each other with. Each is
// made where it lives (the title in menus, games in play), so that neither
// includes the other.
#pragma once

#include "platform/kit.h"
#include "rules/game_mode.h"

class Scene;
struct Replay;

Scene* makeTitleScreen();
// The board of the mode, read from the board the game sends to.
Scene* makeBoardScreen(GameMode mode);
// A new game, recorded as it is played; the archer first aims at `mouse`.
Scene* makeGameScreen(GameMode mode, kit::Point mouse);
// A recorded game played again as it was; checked beforehand.
Scene* makeWatchScreen(const Replay& replay);
