// Sounds on SDL's dummy audio device, which plays in real time without a
// speaker: loading, the three buffers, stop and resume.
#include "kit_fixture.h"

#include <SDL_mixer.h>

namespace {

int playingChannels() { return Mix_Playing(-1); }

// Milliseconds until the sound stops by itself, or `limit`.
int playsFor(int sound, int limit) {
    int start = kit::milliseconds();
    while (kit::isSoundPlaying(sound) && kit::milliseconds() - start < limit) SDL_Delay(2);
    return kit::milliseconds() - start;
}

}  // namespace

TEST_F(KitTest, BrokenSoundFilesFailToLoad) {
    std::string good = readBytes(writeWav("good.wav", 100));
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"missing", file("missing.wav")},
        {"empty", writeBytes("empty.wav", "")},
        {"garbage", writeBytes("garbage.wav", "RIFF nonsense that is no wave")},
        {"truncated", writeBytes("truncated.wav", good.substr(0, good.size() / 2))},
        {"header only", writeBytes("header.wav", good.substr(0, 44))},
        {"a picture", writePngFilled("picture.wav", 8, 8, 0xFF000000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kit::loadSound(c.path.c_str(), 3), -1);
    }
    EXPECT_GE(kit::loadSound(file("good.wav").c_str(), 3), 0);
}

TEST_F(KitTest, EachPlayTakesTheNextOfThreeBuffers) {
    int shot = kit::loadSound(writeWav("shot.wav", 2000).c_str(), 3);
    int ring = kit::loadSound(writeWav("ring.wav", 2000).c_str(), 3);
    ASSERT_GE(shot, 0);
    ASSERT_GE(ring, 0);
    const int expected[] = {1, 2, 3, 3, 3};
    for (int play : expected) {
        kit::playSound(shot, kit::Playback::Once, true);
        EXPECT_EQ(playingChannels(), play) << "the fourth play restarts the first buffer";
    }
    kit::playSound(ring, kit::Playback::Once, true);
    EXPECT_EQ(playingChannels(), 4) << "another sound has buffers of its own";
    kit::stopSound(shot);
    EXPECT_FALSE(kit::isSoundPlaying(shot));
    EXPECT_TRUE(kit::isSoundPlaying(ring));
    EXPECT_EQ(playingChannels(), 1);
}

TEST_F(KitTest, ASoundPlayedOnceEndsByItself) {
    int hit = kit::loadSound(writeWav("hit.wav", 150).c_str(), 3);
    ASSERT_GE(hit, 0);
    EXPECT_FALSE(kit::isSoundPlaying(hit));
    kit::playSound(hit, kit::Playback::Once, true);
    EXPECT_TRUE(kit::isSoundPlaying(hit));
    EXPECT_LT(playsFor(hit, 5000), 5000);
    EXPECT_FALSE(kit::isSoundPlaying(hit));
}

TEST_F(KitTest, AStoppedSoundGoesOnWhereItStopped) {
    int music = kit::loadSound(writeWav("music.wav", 1000).c_str(), 3);
    ASSERT_GE(music, 0);
    kit::playSound(music, kit::Playback::Once, true);
    int fromStart = playsFor(music, 5000);

    kit::playSound(music, kit::Playback::Once, true);
    SDL_Delay(600);
    kit::stopSound(music);
    EXPECT_FALSE(kit::isSoundPlaying(music));
    kit::playSound(music, kit::Playback::Once, false);
    EXPECT_TRUE(kit::isSoundPlaying(music));
    int rest = playsFor(music, 5000);
    EXPECT_LT(rest, fromStart - 300) << "the resumed play skips what was heard";

    kit::playSound(music, kit::Playback::Once, true);
    EXPECT_GT(playsFor(music, 5000), fromStart - 300) << "from the start plays it all again";
}

TEST_F(KitTest, AResumedLoopKeepsLooping) {
    int music = kit::loadSound(writeWav("loop.wav", 300).c_str(), 3);
    ASSERT_GE(music, 0);
    kit::playSound(music, kit::Playback::Loop, true);
    SDL_Delay(450);
    EXPECT_TRUE(kit::isSoundPlaying(music));
    kit::stopSound(music);
    EXPECT_FALSE(kit::isSoundPlaying(music));
    kit::playSound(music, kit::Playback::Loop, false);
    EXPECT_GE(playsFor(music, 900), 900) << "still playing long after the tail";
    kit::stopSound(music);
    kit::stopSound(music);
    EXPECT_FALSE(kit::isSoundPlaying(music));
}

TEST_F(KitTest, SoundCallsWithAFailedHandleDoNothing) {
    kit::playSound(-1, kit::Playback::Once, true);
    kit::stopSound(7);
    EXPECT_FALSE(kit::isSoundPlaying(-1));
    EXPECT_EQ(playingChannels(), 0);
}

TEST_F(KitTest, ReleasedSoundsFallSilent) {
    int music = kit::loadSound(writeWav("music.wav", 1000).c_str(), 3);
    kit::playSound(music, kit::Playback::Loop, true);
    kit::releaseAllSounds();
    EXPECT_EQ(playingChannels(), 0);
    EXPECT_FALSE(kit::isSoundPlaying(music));
}
