#include "rules/birds.h"

#include "rules/field.h"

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


int spawnDelayFor(int difficulty) { return kBaseSpawnDelay - kSpawnDelayPerLevel * (difficulty / kLevelSpan); }

void raiseDifficulty(BirdSpawner& spawner, SoundCues& cues) {
    if (spawner.difficulty < kLateDifficulty) {
        ++spawner.difficulty;
        if (spawner.difficulty % kLevelSpan == 0) postCue(cues, SoundCue::LevelUp);
        return;
    }
    ++spawner.lateSpawns;
    if ((spawner.lateSpawns % (spawner.difficulty - kLateBase)) / kLateBurst == 0 &&
        spawner.difficulty < kMaxDifficulty) {
        ++spawner.difficulty;
        if (spawner.difficulty % kLevelSpan == 0) {
            postCue(cues, SoundCue::LevelUp);
            spawner.lateSpawns = 0;
        }
    }
}

}  // namespace

void resetBirds(Bird (&birds)[kBirdSlots], BirdSpawner& spawner) {
    for (Bird& bird : birds) {
        bird = Bird{};
        bird.radius = kBirdRadius;
        bird.state = BirdState::Free;
    }
    spawner.kindSpeed[0] = kCrowSpeed;
    spawner.kindSpeed[1] = kHawkSpeed;
    spawner.spawnDelay = kFirstSpawnDelay;
    spawner.hitScore = kHitScore;
    spawner.difficulty = 0;
    spawner.lateSpawns = 0;
}

void startBird(Bird& bird, int kind, int speed, int spawnX, int spawnY) {
    bird.x = spawnX - bird.radius;
    bird.y = spawnY - bird.radius;
    bird.kind = kind;
    bird.dy = speed;
    bird.timer = 0;
    bird.animStep = 0;
    bird.state = BirdState::Falling;
}

void updateBird(Bird& bird, int& blockLives, SoundCues& cues) {
    if (bird.state == BirdState::Falling) {
        bird.x += bird.dx;
        bird.y += bird.dy;
        if (bird.y - bird.radius > kScreenHeight) {
            bird.state = BirdState::Free;
            postCue(cues, SoundCue::Miss);
            --blockLives;
        }
    } else if (bird.state == BirdState::Hit) {
        if (bird.timer % 2 != 0) --bird.y;
        if (bird.timer >= kLastHitTimer) bird.state = BirdState::Free;
    }
    ++bird.timer;
    if (bird.timer % kFramesPerFlap == 0) ++bird.animStep;
}

void spawnBird(Bird (&birds)[kBirdSlots], BirdSpawner& spawner, Chance& chance, SoundCues& cues) {
    // The kind is drawn even when no slot is free, so the random sequence
    // does not depend on how crowded the sky is.
    const int kind = drawUpTo(chance, 99) + 1 > kHawkThreshold ? 1 : 0;
    for (Bird& bird : birds) {
        if (bird.state != BirdState::Free) continue;
        startBird(bird, kind, spawner.kindSpeed[kind], kSpawnLeft + drawUpTo(chance, kSpawnSpread), kSpawnTop);
        raiseDifficulty(spawner, cues);
        break;
    }
    spawner.spawnDelay = spawnDelayFor(spawner.difficulty);
}

int birdLevel(const BirdSpawner& spawner) { return spawner.difficulty / kLevelSpan + 1; }

bool birdsAtTopLevel(const BirdSpawner& spawner) { return spawner.difficulty >= kMaxDifficulty; }
