/*
 * Runs one frame of the rules, then plays the sounds they posted in the order they were posted,
 * and draws the result. The rules only name their cues; each cue's number picks its sound from the
 * table here.
 */
#include "play/playing.h"

#include "app/assets.h"
#include "platform/kit.h"
#include "play/play_field.h"
#include "rules/play_state.h"

namespace {

// The sound of each cue, in the order of SoundCue.
int AssetTable::* const kCueSounds[] = {
    &AssetTable::sndShot, &AssetTable::sndHit1, &AssetTable::sndHit2, &AssetTable::sndHit3,
    &AssetTable::sndHit4, &AssetTable::sndRing, &AssetTable::sndLvup, &AssetTable::sndMiss,
};

}  // namespace

void Playing::process() {
    step = stepGame(*playState, frame);
    const SoundCues& posted = playState->cues;
    for (int i = 0; i < posted.count; ++i) {
        kit::playSound(assets->*kCueSounds[static_cast<int>(posted.cues[i])], kit::Playback::Once, true);
    }
}

void Playing::draw() const { drawPlayField(*playState); }
