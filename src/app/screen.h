// The game's picture: every position of the game is a pixel of it.
#pragma once

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kScreenCentreX = kScreenWidth / 2;
