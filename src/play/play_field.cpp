/*
 * Turns a PlayState into kit draw calls, reading the state and never writing to it. The plain and
 * countdown pictures go through one routine and differ only in whether the ring is shown. The
 * veiled picture adds a dark layer over the plain one and is either kept in a shared screen image
 * or redrawn each frame when that image is missing. A screen must therefore freeze the field
 * before it shows the frozen one. Pictures, fonts and colours come from the global assets, which
 * have to be loaded first.
 */
#include "play/play_field.h"

#include "app/assets.h"
#include "platform/kit.h"
#include "play/hud.h"
#include "rules/field.h"
#include "rules/geometry.h"
#include "rules/play_state.h"

namespace {

constexpr int kVeilWeight = 128;  // of 255: the field shows at half its brightness

constexpr int kLifeTop = 10;
constexpr int kLifeLeft = 15;
constexpr int kRingLifeGap = 2;
constexpr int kBlockLifeGap = 8;

// Both rates are multiplied by the bird's timer: at 40 the bird is drawn at 0.8 of its size,
// turned by 6 radians.
constexpr double kHitShrinkPerFrame = 0.005;
constexpr double kHitTurnPerFrame = 0.15;  // radians, clockwise on screen

const ImageEntry& lifeIcon(bool on) { return on ? assets->imgLifeOn : assets->imgLifeOff; }

// Every place is drawn, lit or unlit: with 3 lives, places 0 to 2 are lit and the rest dark.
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

const ImageEntry* birdCells(const Bird& bird) { return bird.kind == 0 ? assets->imgCrow : assets->imgHawk; }

// Anything but 2 and 4 gets the largest combo's font, so 16 needs no case of its own.
int comboFont(int combo) {
    if (combo == 2) return assets->fontCombo2;
    if (combo == 4) return assets->fontCombo4;
    return assets->fontCombo8;
}

void drawBirds(const Bird (&birds)[kBirdSlots], const BirdSpawner& spawner) {
    for (const Bird& bird : birds) {
        if (bird.state != BirdState::Free) drawBird(bird);
    }
    if (birdsAtTopLevel(spawner)) {
        kit::drawText(kLevelTextX, kLevelTextY, "Lv-MAX", assets->colHud, assets->fontHud);
    } else {
        kit::drawFormattedText(kLevelTextX, kLevelTextY, assets->colHud, assets->fontHud, "Lv-%d", birdLevel(spawner));
    }
}

// Pins the image's centre to the ring's position, so that back and front, drawn in separate calls,
// turn about the same point.
void drawRingImage(const Ring& ring, const ImageEntry& image) {
    kit::drawImageTurnedAbout(ring.x, ring.y, image.width / 2, image.height / 2, 1.0, screenRadians(ring.tilt),
                              image.handle, true);
}

void drawRingLevel(const Ring& ring) {
    if (ringAtLastLevel(ring)) {
        kit::drawFormattedText(kLevelTextX, kLevelTextY, assets->colHud, assets->fontHud, "Lv-MAX %d/%d",
                               passesInLevel(ring), ring.passesPerLevel);
    } else {
        kit::drawFormattedText(kLevelTextX, kLevelTextY, assets->colHud, assets->fontHud, "Lv-%d %d/%d",
                               ringLevel(ring), passesInLevel(ring), ring.passesPerLevel);
    }
}

void drawField(const PlayState& state, bool ringShown) {
    kit::drawImage(0, 0, assets->imgBack.handle, true);
    drawArcher(state.archer);
    if (state.mode == GameMode::Block) {
        drawBirds(state.birds, state.spawner);
    } else if (ringShown) {
        drawRingImage(state.ring, assets->imgRingBack);
    }
    // Arrows come between the ring's back and front; moving this loop would break the look of an
    // arrow passing through the ring.
    for (const Arrow& arrow : state.arrows) {
        if (arrow.active) drawArrow(arrow);
    }
    if (state.mode == GameMode::Ring) {
        // The level and the lives show through the countdown too.
        if (ringShown) drawRingImage(state.ring, assets->imgRingFront);
        drawRingLevel(state.ring);
        drawRingLives(state.ringLives);
    }
    kit::drawFormattedText(640, 10, assets->colHud, assets->fontHud, "SCORE:%04d", state.score);
    if (state.mode == GameMode::Block) drawBlockLives(state.blockLives);
}

void drawVeiledPlayField(const PlayState& state) {
    drawPlayField(state);
    // The blend mode stays set until changed, so it is switched off again below; otherwise
    // whatever is drawn next would be half transparent too.
    kit::setBlend(kit::Blend::Alpha, kVeilWeight);
    kit::fillBox(0, 0, kScreenWidth, kScreenHeight, kit::color(0, 0, 0));
    kit::setBlend(kit::Blend::Off, 0);
}

}  // namespace

// The ring stays hidden through the countdown, also under the pause screen.
void drawPlayField(const PlayState& state) { drawField(state, !state.readying); }

// Ignores state.readying, which may already be cleared in the countdown's last frame, when the
// ring must still be hidden.
void drawCountdownField(const PlayState& state) { drawField(state, false); }

// On false nothing was drawn and drawOnTop did not run, so the caller has to draw those things
// itself each frame. Each success repaints the field first, covering what an earlier call left on
// top.
bool freezeVeiledPlayField(const PlayState& state, const std::function<void()>& drawOnTop) {
    if (assets->imgFrozenField < 0) return false;
    kit::drawIntoImage(assets->imgFrozenField);
    drawVeiledPlayField(state);
    // Runs while drawing still goes into the image. An empty function is skipped, since calling
    // one throws.
    if (drawOnTop) drawOnTop();
    kit::drawOnScreen();
    return true;
}

// Without the picture (it could not be made) the field is drawn anew.
void drawFrozenPlayField(const PlayState& state) {
    if (assets->imgFrozenField < 0) {
        drawVeiledPlayField(state);
        return;
    }
    // Shows the field as it stood at the last freeze; later changes to the state do not appear.
    kit::drawImage(0, 0, assets->imgFrozenField, false);
}

void drawArcher(const Archer& archer) {
    const kit::Color black = kit::color(0, 0, 0);
    const double turn = screenRadians(archer.aim);
    kit::drawImage(archer.bodyX, archer.bodyY, assets->imgShooterBody.handle, true);
    // The pivot is given as a point inside the arm picture. With the body at (100, 200) and the
    // pivot at (130, 240) it is (30, 40), so an unturned arm picture shares the body's top left
    // corner.
    kit::drawImageTurnedAbout(archer.pivotX, archer.pivotY, archer.pivotX - archer.bodyX, archer.pivotY - archer.bodyY,
                              1.0, turn, assets->imgShooterArm.handle, true);
    kit::drawImageTurned(archer.handX, archer.handY, 1.0, turn, assets->imgHand.handle, true);
    if (archer.bowState != BowState::Released) {
        // The middle of the arrow's left edge is held at the hand, so the arrow swings about its
        // tail.
        kit::drawImageTurnedAbout(archer.handX, archer.handY, 0, assets->imgArrow.height / 2, 1.0, turn,
                                  assets->imgArrow.handle, true);
        kit::drawLine(archer.handX, archer.handY, archer.stringTopX, archer.stringTopY, black, 1);
        kit::drawLine(archer.handX, archer.handY, archer.stringBottomX, archer.stringBottomY, black, 1);
    } else {
        // With no arrow held, the string runs straight from end to end instead of bending through
        // the hand.
        kit::drawLine(archer.stringBottomX, archer.stringBottomY, archer.stringTopX, archer.stringTopY, black, 1);
    }
}

void drawArrow(const Arrow& arrow) {
    kit::drawImageTurnedAbout(static_cast<int>(arrow.tailX), static_cast<int>(arrow.tailY), 0,
                              assets->imgArrow.height / 2, 1.0, screenRadians(arrow.angle), assets->imgArrow.handle,
                              true);
}

// Any state but Falling is drawn as a hit bird, so callers must leave out Free slots first.
void drawBird(const Bird& bird) {
    const ImageEntry* cells = birdCells(bird);
    if (bird.state == BirdState::Falling) {
        const ImageEntry& cell = cells[kBirdFlightCells[bird.animStep % 4]];
        kit::drawImage(bird.x - cell.width / 2, bird.y - cell.height / 2, cell.handle, true);
        return;
    }
    const double t = bird.timer;
    kit::drawImageTurned(bird.x, bird.y, 1.0 - kHitShrinkPerFrame * t, kHitTurnPerFrame * t, cells[kBirdHitCell].handle,
                         true);
    // Placed by the full size of the first cell, so the label keeps its distance while the bird
    // shrinks. A single hit shows no label.
    if (bird.comboShown > 1) {
        const ImageEntry& cell = cells[0];
        kit::drawFormattedText(bird.x - cell.width / 2, bird.y + cell.height / 2, assets->colCombo,
                               comboFont(bird.comboShown), "×%d", bird.comboShown);
    }
}
