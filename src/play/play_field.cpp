#include "play/play_field.h"

#include "app/assets.h"
#include "app/screen.h"
#include "platform/kit.h"
#include "play/play_state.h"

namespace {

constexpr int kVeilWeight = 128;  // of 255: the field shows at half its brightness

constexpr int kLifeTop = 10;
constexpr int kLifeLeft = 15;
constexpr int kRingLifeGap = 2;
constexpr int kBlockLifeGap = 8;

const ImageEntry& lifeIcon(bool on) { return on ? assets->imgLifeOn : assets->imgLifeOff; }

void drawRingLives(int ringLives) {
    const int step = assets->imgLifeOn.width + kRingLifeGap;
    for (int i = 0; i < kRingLives; ++i) {
        kit::drawImage(kLifeLeft + i * step, kLifeTop, lifeIcon(i < ringLives).handle, true);
    }
}

void drawBlockLives(int blockLives) {
    const int secondLeft = kLifeLeft + assets->imgLifeOn.width + kBlockLifeGap;
    kit::drawImage(kLifeLeft, kLifeTop, lifeIcon(blockLives > 0).handle, true);
    kit::drawImage(secondLeft, kLifeTop, lifeIcon(blockLives > 1).handle, true);
}

}  // namespace

void drawPlayField(const PlayState& state) {
    kit::drawImage(0, 0, assets->imgBack.handle, true);
    drawArcher(state.archer);
    if (state.mode == GameMode::Block) {
        drawBirds(state.birds, state.spawner);
    } else if (!state.readying) {
        drawRingBack(state.ring);
    }
    for (const Arrow& arrow : state.arrows) {
        if (arrow.active) drawArrow(arrow);
    }
    if (state.mode == GameMode::Ring) {
        // The ring stays hidden through the countdown; the level and the lives show.
        if (!state.readying) drawRingFront(state.ring);
        drawRingLevel(state.ring);
        drawRingLives(state.ringLives);
    }
    kit::drawFormattedText(640, 10, assets->colHud, assets->fontHud, "SCORE:%04d", state.score);
    if (state.mode == GameMode::Block) drawBlockLives(state.blockLives);
}

void drawVeiledPlayField(const PlayState& state) {
    drawPlayField(state);
    kit::setBlend(kit::Blend::Alpha, kVeilWeight);
    kit::fillBox(0, 0, kScreenWidth, kScreenHeight, kit::color(0, 0, 0));
    kit::setBlend(kit::Blend::Off, 0);
}
