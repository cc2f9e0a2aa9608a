#include "play/birds.h"

#include "app/screen.h"
#include "platform/kit.h"
#include "play/hud.h"

namespace {

constexpr int kBirdRadius = 31;
constexpr int kCrowSpeed = 1;  // pixels per frame
constexpr int kHawkSpeed = 2;
constexpr int kFirstSpawnDelay = 60;  // frames of play before the first bird
constexpr int kHitScore = 1;

constexpr int kHawkThreshold = 70;  // a draw of 1..100 above this is a hawk
constexpr int kSpawnLeft = 160;
constexpr int kSpawnSpread = 640;
constexpr int kSpawnTop = 0;

constexpr int kLevelSpan = 10;  // difficulty steps per level
constexpr int kLateDifficulty = 90;
constexpr int kLateBase = 80;  // from kLateDifficulty on, late spawns run in cycles of the difficulty less this
constexpr int kLateBurst = 8;  // a late spawn raises the difficulty while its place in the cycle is below this
constexpr int kMaxDifficulty = 140;
constexpr int kBaseSpawnDelay = 120;  // frames
constexpr int kSpawnDelayPerLevel = 7;

constexpr int kLastHitTimer = 41;   // a hit bird is drawn with its timer at 0 up to this, a frame each
constexpr int kFramesPerFlap = 10;  // one flight animation step
constexpr double kHitShrinkPerFrame = 0.005;
constexpr double kHitTurnPerFrame = 0.15;  // radians, clockwise on screen

int spawnDelayFor(int difficulty) { return kBaseSpawnDelay - kSpawnDelayPerLevel * (difficulty / kLevelSpan); }

void raiseDifficulty(BirdSpawner& spawner) {
    if (spawner.difficulty < kLateDifficulty) {
        ++spawner.difficulty;
        if (spawner.difficulty % kLevelSpan == 0) kit::playSound(assets->sndLvup, kit::Playback::Once, true);
        return;
    }
    ++spawner.lateSpawns;
    if ((spawner.lateSpawns % (spawner.difficulty - kLateBase)) / kLateBurst == 0 &&
        spawner.difficulty < kMaxDifficulty) {
        ++spawner.difficulty;
        if (spawner.difficulty % kLevelSpan == 0) {
            kit::playSound(assets->sndLvup, kit::Playback::Once, true);
            spawner.lateSpawns = 0;
        }
    }
}

int comboFont(int combo) {
    if (combo == 2) return assets->fontCombo2;
    if (combo == 4) return assets->fontCombo4;
    return assets->fontCombo8;
}

}  // namespace

void resetBirds(Bird (&birds)[kBirdSlots], BirdSpawner& spawner, const AssetTable& table) {
    for (Bird& bird : birds) {
        bird = Bird{};
        bird.radius = kBirdRadius;
        bird.state = BirdState::Free;
    }
    spawner.kindSpeed[0] = kCrowSpeed;
    spawner.kindSpeed[1] = kHawkSpeed;
    spawner.kindCells[0] = table.imgCrow;
    spawner.kindCells[1] = table.imgHawk;
    spawner.spawnDelay = kFirstSpawnDelay;
    spawner.hitScore = kHitScore;
    spawner.difficulty = 0;
    spawner.lateSpawns = 0;
}

void startBird(Bird& bird, const ImageEntry* cells, int speed, int spawnX, int spawnY) {
    bird.x = spawnX - bird.radius;
    bird.y = spawnY - bird.radius;
    bird.animCells[0] = cells[0];
    bird.animCells[1] = cells[1];
    bird.animCells[2] = cells[2];
    bird.animCells[3] = cells[1];
    bird.hitCell = cells[3];
    bird.dy = speed;
    bird.timer = 0;
    bird.animStep = 0;
    bird.state = BirdState::Falling;
}

void updateBird(Bird& bird, int& blockLives) {
    if (bird.state == BirdState::Falling) {
        bird.x += bird.dx;
        bird.y += bird.dy;
        if (bird.y - bird.radius > kScreenHeight) {
            bird.state = BirdState::Free;
            kit::playSound(assets->sndMiss, kit::Playback::Once, true);
            --blockLives;
        }
    } else if (bird.state == BirdState::Hit) {
        if (bird.timer % 2 != 0) --bird.y;
        if (bird.timer >= kLastHitTimer) bird.state = BirdState::Free;
    }
    ++bird.timer;
    if (bird.timer % kFramesPerFlap == 0) ++bird.animStep;
}

void spawnBird(Bird (&birds)[kBirdSlots], BirdSpawner& spawner) {
    // The kind is drawn even when no slot is free, so the random sequence
    // does not depend on how crowded the sky is.
    const int kind = kit::random(99) + 1 > kHawkThreshold ? 1 : 0;
    for (Bird& bird : birds) {
        if (bird.state != BirdState::Free) continue;
        startBird(bird, spawner.kindCells[kind], spawner.kindSpeed[kind], kSpawnLeft + kit::random(kSpawnSpread),
                  kSpawnTop);
        raiseDifficulty(spawner);
        break;
    }
    spawner.spawnDelay = spawnDelayFor(spawner.difficulty);
}

void drawBird(const Bird& bird) {
    if (bird.state == BirdState::Falling) {
        const ImageEntry& cell = bird.animCells[bird.animStep % 4];
        kit::drawImage(bird.x - cell.width / 2, bird.y - cell.height / 2, cell.handle, true);
        return;
    }
    const double t = bird.timer;
    kit::drawImageTurned(bird.x, bird.y, 1.0 - kHitShrinkPerFrame * t, kHitTurnPerFrame * t, bird.hitCell.handle, true);
    if (bird.comboShown > 1) {
        const ImageEntry& cell = bird.animCells[0];
        kit::drawFormattedText(bird.x - cell.width / 2, bird.y + cell.height / 2, assets->colCombo,
                               comboFont(bird.comboShown), "×%d", bird.comboShown);
    }
}

void drawBirds(const Bird (&birds)[kBirdSlots], const BirdSpawner& spawner) {
    for (const Bird& bird : birds) {
        if (bird.state != BirdState::Free) drawBird(bird);
    }
    if (spawner.difficulty >= kMaxDifficulty) {
        kit::drawText(kLevelTextX, kLevelTextY, "Lv-MAX", assets->colHud, assets->fontHud);
    } else {
        kit::drawFormattedText(kLevelTextX, kLevelTextY, assets->colHud, assets->fontHud, "Lv-%d",
                               spawner.difficulty / kLevelSpan + 1);
    }
}
