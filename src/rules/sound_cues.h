// What a frame of the rules wants heard, in the order it happened: the rules
// only post cues, and the play screen plays them, so that a game checked or
// benchmarked makes no sound and touches no sound at all.
#pragma once

#include <cassert>

enum class SoundCue {
    Shot,      // the string looses, also when every arrow is in flight
    Hit1,      // a rim struck, or a bird brought down by an arrow's first hit
    Hit2,      // a bird brought down by an arrow's second hit
    Hit3,      // its third or fourth
    Hit4,      // any further
    RingPass,  // an arrow through the ring
    LevelUp,   // a level completed
    Miss,      // a bird reached the ground
};

// More than a frame can post: the shot, a hit or a fall for every bird, and a level.
constexpr int kMostSoundCues = 128;

struct SoundCues {
    SoundCue cues[kMostSoundCues];
    int count;
};

inline void postCue(SoundCues& posted, SoundCue cue) {
    assert(posted.count < kMostSoundCues && "a frame posted more sound cues than kMostSoundCues allows");
    if (posted.count < kMostSoundCues) posted.cues[posted.count++] = cue;
}
