#include <climits>
#include <cstdint>

#include "rules/arrows.h"
#include "rules/play_state.h"
#include "rules/steps.h"

namespace {

// Doubling stops here: the next power of two no longer fits a signed 32-bit int.
constexpr int kMaxCombo = 1 << 30;

// Scores stop at the largest int instead of wrapping into the negative.
int addPoints(int total, std::int64_t points) {
    const std::int64_t sum = total + points;
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

// Each further bird on one arrow sounds higher.
SoundCue hitCue(int combo) {
    if (combo > 4) return SoundCue::Hit4;
    constexpr SoundCue kCues[] = {SoundCue::Hit1, SoundCue::Hit2, SoundCue::Hit3};
    return kCues[combo / 2];
}

// The points one arrow scores against the falling birds in this test, doubling
// its combo with each bird it brings down.
int arrowHitsBirds(Arrow& arrow, Bird (&birds)[kBirdSlots], const BirdSpawner& spawner, SoundCues& cues) {
    int points = 0;
    const IntPoint hitPoint = headHitPoint(arrow);
    for (Bird& bird : birds) {
        if (bird.state != BirdState::Falling) continue;
        if (distanceBetween(bird.x, bird.y, hitPoint.x, hitPoint.y) >= bird.radius + arrow.hitRadius) continue;
        bird.state = BirdState::Hit;
        bird.timer = 0;
        bird.animStep = 0;
        bird.comboShown = arrow.combo;
        postCue(cues, hitCue(arrow.combo));
        points = addPoints(points, std::int64_t{arrow.combo} * spawner.hitScore);
        if (arrow.combo < kMaxCombo) arrow.combo *= 2;
    }
    return points;
}

// Every active arrow against every falling bird; adds the points to the score.
void hitBirds(PlayState& state) {
    for (Arrow& arrow : state.arrows) {
        if (arrow.active) {
            state.score = addPoints(state.score, arrowHitsBirds(arrow, state.birds, state.spawner, state.cues));
        }
    }
}

}  // namespace

void advanceBlock(PlayState& state, const PlayInput& frame) {
    shootIfLoosed(state.archer, state.arrows, frame, state.cues);
    stepArcher(state.archer, frame.mouse);
    for (Bird& bird : state.birds) {
        if (bird.state != BirdState::Free) updateBird(bird, state.blockLives, state.cues);
    }
    // Each arrow is tested before and after its move, against the birds already moved.
    hitBirds(state);
    for (Arrow& arrow : state.arrows) {
        if (arrow.active) moveArrow(arrow);
    }
    hitBirds(state);
    if (state.spawner.spawnDelay > 0) {
        --state.spawner.spawnDelay;
    } else {
        spawnBird(state.birds, state.spawner, state.chance, state.cues);
    }
}
