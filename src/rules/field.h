// The field the rules play on: every position is a pixel of the game's
// picture, and every step of the rules is one frame of a fixed rate.
#pragma once

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kScreenCentreX = kScreenWidth / 2;
// The game's second in frames: every speed, delay and timer counts frames.
constexpr int kFramesPerSecond = 60;
