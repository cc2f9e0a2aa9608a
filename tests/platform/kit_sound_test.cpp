// Sounds on SDL's dummy audio device, which plays in real time without a
// speaker: loading, the three buffers, stop and resume; and mixed by hand,
// sample by sample: the fades that keep starts, stops and pauses from clicking.
#include "kit_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int playingChannels() { return kit::sdl::playingVoices(); }

// Milliseconds until the sound stops by itself, or `limit`.
int playsFor(int sound, int limit) {
    // A result under `limit` means that the sound ended by itself. One still playing then gives
    // `limit` or slightly more, as the loop looks every 2 ms, so callers compare with < or >= and
    // never for equality.
    int start = kit::milliseconds();
    while (kit::isSoundPlaying(sound) && kit::milliseconds() - start < limit) SDL_Delay(2);
    return kit::milliseconds() - start;
}

}  // namespace

TEST_F(KitTest, BrokenSoundFilesFailToLoad) {
    std::string good = readBytes(writeWav("good.wav", 100));
    std::string tune = readBytes(writeWav("tune.wav", 4000, quietSquare, 44100, 1));
    struct Case {
        const char* what;
        std::string path;
    };
    // The cases differ in where reading has to give up: no file, no bytes, a RIFF mark with
    // nonsense behind it, fewer samples than the header promises, a bare 44-byte header, and a
    // sound picture under a wave's name. The tune is long and mono, like the sounds below that are
    // read as they play.
    const Case cases[] = {
        {"missing", file("missing.wav")},
        {"empty", writeBytes("empty.wav", "")},
        {"garbage", writeBytes("garbage.wav", "RIFF nonsense that is no wave")},
        {"truncated", writeBytes("truncated.wav", good.substr(0, good.size() / 2))},
        {"header only", writeBytes("header.wav", good.substr(0, 44))},
        {"a tune truncated", writeBytes("tune-truncated.wav", tune.substr(0, tune.size() / 2))},
        {"a picture", writePngFilled("picture.wav", 8, 8, 0xFF000000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kit::loadSound(c.path.c_str(), 3), -1);
    }
    // The uncut file loads, so the failures above come from the damage and not from how the test
    // writes its files.
    EXPECT_GE(kit::loadSound(file("good.wav").c_str(), 3), 0);
}

TEST_F(KitTest, EachPlayTakesTheNextOfThreeBuffers) {
    int shot = kit::loadSound(writeWav("shot.wav", 2000).c_str(), 3);
    int ring = kit::loadSound(writeWav("ring.wav", 2000).c_str(), 3);
    ASSERT_GE(shot, 0);
    ASSERT_GE(ring, 0);
    // The sounds last 2 seconds, so none is expected to end while the voices are counted. The
    // first three plays each add a voice; the fourth and fifth take buffers already in use, and
    // the count stays at 3.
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
    // Stopping takes all three of the shot's voices off the count at once, 4 - 3 = 1, although a
    // stopped sound may still be fading out.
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
    // With 600 of 1000 ms heard, about 400 remain. The limit of about 700 lies midway between that
    // and a full replay, which leaves some 300 ms either way for a busy machine.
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
    // The stop came 150 ms into the second round of a 300 ms loop. A resume that forgot to loop
    // would end after the 150 ms left; 900 ms is three whole rounds, and playsFor gets there only
    // while the sound still plays.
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
    // A handle that was once valid joins -1, which a failed load returns, and 7, which no load in
    // this test gave out. After releaseAllSounds it has to act like them and report an empty
    // length.
    int released = kit::loadSound(writeWav("released.wav", 100).c_str(), 3);
    ASSERT_GE(released, 0);
    kit::releaseAllSounds();
    for (int handle : {-1, 7, released}) {
        SCOPED_TRACE(handle);
        kit::SoundLength length = kit::soundLength(handle);
        EXPECT_EQ(length.samples, 0);
        EXPECT_GT(length.samplesPerSecond, 0) << "a length in frames divides by it";
    }
}

// The result screen waits for its jingle by its length: the file's own, on a
// machine with a sound device or without, at whatever rate the device runs.
TEST_F(KitTest, ASoundLastsAsLongAsItsFileSaysWithOrWithoutADevice) {
    struct Case {
        std::string file;
        kit::SoundLength length;
    };
    // Lengths are in the file's own samples: 132300 / 44100 is 3 seconds and 154350 / 44100 is
    // 3.5. The third file holds 500 ms at 22050, hence 11025; counted after conversion to a device
    // at 44100 it would be 22050, and the row would fail.
    const Case cases[] = {
        {NEMORIS_DATA "/sound/gameover.wav", {132300, 44100}},
        {NEMORIS_DATA "/sound/gameclear.wav", {154350, 44100}},
        {writeWav("slow.wav", 500, quietSquare, 22050), {11025, 22050}},
    };
    struct Device {
        const char* asked;
        const char* opened;
    };
    // A machine without a device gets SDL's dummy one from the kit.
    const Device devices[] = {{"disk", "disk"}, {"none", "dummy"}, {"dummy", "dummy"}};
    for (const Device& device : devices) {
        SCOPED_TRACE(device.asked);
        // SDL reads the driver's name from the environment when its audio starts, so the kit is
        // shut down before the variable changes and started again after it.
        kit::shutdown();
        setenv("SDL_AUDIODRIVER", device.asked, 1);
        setenv("SDL_DISKAUDIOFILE", file("heard.raw").c_str(), 1);
        ASSERT_TRUE(kit::start());
        ASSERT_STREQ(SDL_GetCurrentAudioDriver(), device.opened);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            int sound = kit::loadSound(c.file.c_str(), 3);
            ASSERT_GE(sound, 0);
            kit::SoundLength length = kit::soundLength(sound);
            EXPECT_EQ(length.samples, c.length.samples);
            EXPECT_EQ(length.samplesPerSecond, c.length.samplesPerSecond);
        }
    }
}

TEST_F(KitTest, ReleasedSoundsFallSilent) {
    int music = kit::loadSound(writeWav("music.wav", 1000).c_str(), 3);
    kit::playSound(music, kit::Playback::Loop, true);
    kit::releaseAllSounds();
    EXPECT_EQ(playingChannels(), 0);
    EXPECT_FALSE(kit::isSoundPlaying(music));
}

namespace {

// The length of one fade, 5 ms at 44100 frames a second: 220 frames, the half frame dropped. Tests
// below look at the single frame that ends a fade, so this has to equal the fade length the kit
// uses.
constexpr int kRampFrames = 44100 * 5 / 1000;

// A loud wave at its peak where it begins, so that even a start from the top
// is in the middle of the wave.
std::int16_t loudCosine(std::uint32_t frame) {
    return static_cast<std::int16_t>(8000 * std::cos(2 * M_PI * frame / 100.0));
}

// A slow rise whose value tells the frame it was read at.
std::int16_t framesIn(std::uint32_t frame) { return static_cast<std::int16_t>(frame % 30000); }

// What the device would have played, with the moments at which the sound was
// started, stopped or paused.
struct Heard {
    std::vector<std::int16_t> samples;
    std::vector<std::size_t> moments;

    void mix(int frames) {
        std::size_t from = samples.size();
        // Growing can move the samples in memory, so the pointer for mixFrames is taken after it.
        samples.resize(from + static_cast<std::size_t>(frames));
        kit::sdl::mixFrames(samples.data() + from, frames);
    }
    void moment() { moments.push_back(samples.size()); }
    std::int16_t mixOne() {
        mix(1);
        return samples.back();
    }
};

// Two fade lengths, 440 frames, leave room for a fade that follows or overlaps another. A moment
// at 1037 claims the samples 1037 to 1477.
bool nearMoment(const Heard& heard, std::size_t at) {
    return std::any_of(heard.moments.begin(), heard.moments.end(), [at](std::size_t moment) {
        return at >= moment && at <= moment + 2 * static_cast<std::size_t>(kRampFrames);
    });
}

}  // namespace

TEST_F(KitTest, StartsStopsAndPausesFadeInsteadOfCuttingTheWave) {
    struct Case {
        const char* what;
        void (*play)(int sound, Heard& heard);
    };
    const Case cases[] = {
        {"a loop starting at its peak",
         [](int sound, Heard& heard) {
             // The silence puts the start at sample 500, where its step up from 0 can be measured.
             // A sound started at sample 0 would have no neighbour before it to compare with.
             heard.mix(500);
             heard.moment();
             kit::playSound(sound, kit::Playback::Loop, true);
             heard.mix(1000);
         }},
        {"a stop and a resume",
         [](int sound, Heard& heard) {
             kit::playSound(sound, kit::Playback::Loop, true);
             // Sample 1037 lies 37 frames into a period, where the wave is at about -5476. Cut
             // there without a fade, it would jump by that much to silence.
             heard.mix(1037);
             heard.moment();
             kit::stopSound(sound);
             heard.mix(500);
             heard.moment();
             kit::playSound(sound, kit::Playback::Loop, false);
             heard.mix(1000);
         }},
        {"a fourth play restarting the first buffer",
         [](int sound, Heard& heard) {
             for (int play = 0; play < 4; ++play) {
                 heard.moment();
                 kit::playSound(sound, kit::Playback::Once, true);
                 // Four plays take 4 * 733 = 2932 frames of a sound 44100 long, so all three
                 // buffers are still in use when the fourth play comes. Even four waves of 8000 at
                 // once stay within 16 bits, so no clipping adds steps of its own.
                 heard.mix(733);
             }
         }},
        {"the focus lost and found",
         [](int sound, Heard& heard) {
             kit::playSound(sound, kit::Playback::Loop, true);
             heard.mix(1011);
             heard.moment();
             kit::sdl::pauseAllSound();
             heard.mix(1000);
             heard.moment();
             kit::sdl::resumeAllSound();
             heard.mix(1000);
         }},
        {"a volume lowered and raised",
         [](int sound, Heard& heard) {
             kit::playSound(sound, kit::Playback::Loop, true);
             heard.mix(1031);
             heard.moment();
             kit::setSoundVolume(sound, 0.2f);
             heard.mix(1000);
             heard.moment();
             kit::setSoundVolume(sound, 1.0f);
             heard.mix(1000);
         }},
        {"mute and unmute",
         [](int sound, Heard& heard) {
             kit::playSound(sound, kit::Playback::Loop, true);
             heard.mix(1023);
             heard.moment();
             kit::setSoundMuted(true);
             heard.mix(1000);
             heard.moment();
             kit::setSoundMuted(false);
             heard.mix(1000);
         }},
    };
    kit::sdl::mixByHand();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int sound = kit::loadSound(writeWav("cosine.wav", 1000, loudCosine).c_str(), 3);
        ASSERT_GE(sound, 0);
        Heard heard;
        c.play(sound, heard);
        int ordinary = 0;
        int atMoments = 0;
        for (std::size_t at = 1; at < heard.samples.size(); ++at) {
            int& largest = nearMoment(heard, at) ? atMoments : ordinary;
            largest = std::max(largest, std::abs(heard.samples[at] - heard.samples[at - 1]));
        }
        // Without this a kit that mixed pure silence would pass, as 0 <= 0 holds in the next
        // check.
        EXPECT_GT(ordinary, 300) << "the wave was heard";
        // About 550 against the wave's own 500. The tenth leaves room for what a fade adds to the
        // steps: 8000 spread over 220 frames is about 36 a frame.
        EXPECT_LE(atMoments, ordinary * 11 / 10);
        kit::releaseAllSounds();
    }
}

TEST_F(KitTest, EachSoundIsHeardAtItsOwnVolume) {
    kit::sdl::mixByHand();
    const int music = kit::loadSound(writeWav("music.wav", 1000, loudCosine).c_str(), 3);
    const int effect = kit::loadSound(writeWav("effect.wav", 1000, loudCosine).c_str(), 3);
    ASSERT_GE(music, 0);
    ASSERT_GE(effect, 0);
    // Whole periods of the wave, once every fade has settled.
    auto loudness = []() {
        Heard heard;
        heard.mix(2 * kRampFrames);
        heard.samples.clear();
        // 4400 frames are 44 whole periods, so the root mean square does not depend on where in
        // the wave the measuring begins; at full volume it is about 8000 / sqrt(2), or 5657. The
        // sum is a double because the squares together exceed an int.
        heard.mix(4400);
        double sum = 0;
        for (std::int16_t sample : heard.samples) sum += static_cast<double>(sample) * sample;
        return std::sqrt(sum / static_cast<double>(heard.samples.size()));
    };

    kit::playSound(music, kit::Playback::Loop, true);
    const double musicAlone = loudness();
    // The effect is not playing yet. Its volume has to leave the music alone now and still hold
    // when the effect starts below, where `quiet` is measured without setting it again.
    kit::setSoundVolume(effect, 0.3f);
    EXPECT_NEAR(loudness(), musicAlone, musicAlone * 0.001) << "another sound's volume leaves the music as it was";
    kit::stopSound(music);

    kit::playSound(effect, kit::Playback::Loop, true);
    const double quiet = loudness();
    kit::setSoundVolume(effect, 1.0f);
    const double full = loudness();
    EXPECT_NEAR(full, musicAlone, musicAlone * 0.001);
    EXPECT_NEAR(quiet / full, 0.3, 0.003);
    kit::setSoundVolume(effect, 0.0f);
    EXPECT_EQ(loudness(), 0.0) << "at 0 the sound is unheard";
}

TEST_F(KitTest, SoundsGoOnFromWhereTheyFellSilent) {
    kit::sdl::mixByHand();
    int sound = kit::loadSound(writeWav("rise.wav", 1000, framesIn).c_str(), 3);
    ASSERT_GE(sound, 0);
    Heard heard;
    kit::playSound(sound, kit::Playback::Once, true);
    heard.mix(1000);
    EXPECT_EQ(heard.samples.back(), 999) << "a sound beginning in silence starts at once";

    kit::stopSound(sound);
    // The stop's fade still reads frames 1000 to 1219 while it falls silent, which leaves the
    // sound's place at 1220; the rest of the 700 frames is silence.
    heard.mix(700);
    EXPECT_EQ(heard.samples.back(), 0);
    kit::playSound(sound, kit::Playback::Once, false);
    heard.mix(kRampFrames - 1);
    // The resume begins at frame 1220 and fades in over 220 frames. The last of them is at full
    // volume and reads 1220 + 219 = 1439, which is 999 + 440. Hence 219 frames are mixed first and
    // one is looked at alone.
    EXPECT_EQ(heard.mixOne(), 999 + 2 * kRampFrames) << "a resume goes on where the stop's fade fell silent";

    kit::sdl::pauseAllSound();
    heard.mix(kRampFrames + 3000);
    EXPECT_EQ(heard.samples.back(), 0);
    kit::sdl::resumeAllSound();
    heard.mix(kRampFrames - 1);
    // The pause fades over frames 1440 to 1659, and the place then holds however much is mixed.
    // The return starts at 1660 and is at full volume at 1660 + 219 = 1879.
    EXPECT_EQ(heard.mixOne(), 999 + 4 * kRampFrames) << "while the focus is away the sound stands still";

    kit::setSoundMuted(true);
    heard.mix(3000);
    EXPECT_EQ(heard.samples.back(), 0);
    kit::setSoundMuted(false);
    heard.mix(kRampFrames - 1);
    // Unlike a pause, the mute lets the place move on, from 1880 to 4880 over the 3000 frames.
    // Full volume is back at 4880 + 219 = 5099.
    EXPECT_EQ(heard.mixOne(), 999 + 5 * kRampFrames + 3000) << "a muted sound plays on unheard";
    EXPECT_TRUE(kit::isSoundPlaying(sound));
}

// Each fade moves over the frames it spans and no further, also where it ends
// or goes on in the middle of a buffer mixed at once: from there on the sound
// is heard as written, at its volume.
TEST_F(KitTest, AFadeEndingInTheMiddleOfABufferLeavesTheSoundAsWritten) {
    // Where in what is heard a fade begins, the frame of the sound heard
    // there, the frames the fade lasts and the volume it leads to.
    struct Fade {
        std::size_t at;
        std::uint32_t frame;
        int frames;
        float volume;
    };
    struct Case {
        const char* what;
        std::int16_t (*wave)(std::uint32_t frame);
        Fade (*play)(int sound, Heard& heard);
    };
    const Case cases[] = {
        {"a start in the middle of the wave", loudCosine,
         [](int sound, Heard& heard) {
             heard.mix(300);
             kit::playSound(sound, kit::Playback::Loop, true);
             return Fade{300, 0, kRampFrames, 1.0f};
         }},
        {"a volume lowered while the sound plays", framesIn,
         [](int sound, Heard& heard) {
             kit::playSound(sound, kit::Playback::Loop, true);
             heard.mix(500);
             // The sound stands at frame 500 and fades over 500 to 719. From 720 on each value has
             // to be exactly halved, so 720 is heard as 360.
             kit::setSoundVolume(sound, 0.5f);
             return Fade{500, 500, kRampFrames, 0.5f};
         }},
        {"the mute's fade going on while nothing plays", framesIn,
         [](int sound, Heard& heard) {
             kit::setSoundMuted(true);
             heard.mix(3000);
             kit::setSoundMuted(false);
             heard.mix(kRampFrames / 2);
             kit::playSound(sound, kit::Playback::Loop, true);
             // Half of the unmute's 220 frames pass before the play, so 110 are left. The wave
             // begins at 0 and brings no fade of its own, which leaves the mute's fade as the one
             // measured.
             return Fade{heard.samples.size(), 0, kRampFrames - kRampFrames / 2, 1.0f};
         }},
    };
    kit::sdl::mixByHand();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int sound = kit::loadSound(writeWav("wave.wav", 1000, c.wave).c_str(), 3);
        ASSERT_GE(sound, 0);
        Heard heard;
        const Fade fade = c.play(sound, heard);
        heard.mix(3000);
        int fading = 0;
        int wrong = 0;
        std::uint32_t frame = fade.frame;
        for (std::size_t at = fade.at; at < heard.samples.size(); ++at, ++frame) {
            // lrint rounds a half to the even number: 721 at volume 0.5 is 360.5 and is expected
            // as 360. The mixing has to round the same way, or every such frame counts as wrong.
            const auto written = static_cast<int>(std::lrint(c.wave(frame % 44100) * fade.volume));
            if (at < fade.at + static_cast<std::size_t>(fade.frames)) {
                // Inside the fade a frame may differ from the wave, and at least one has to;
                // otherwise there was no fade, and the frames after it would prove nothing about
                // its end.
                fading += heard.samples[at] != written;
            } else if (heard.samples[at] != written && wrong++ < 3) {
                ADD_FAILURE() << "frame " << at;
            }
        }
        EXPECT_GT(fading, 0) << "the fade was heard";
        EXPECT_EQ(wrong, 0);
        kit::releaseAllSounds();
    }
}

namespace {

// A tune's length in mono, long enough to be read from its file as it plays,
// and a rise whose value tells the frame it was read at, low enough for three
// plays to add up unclipped.
constexpr int kTuneMs = 4000;
constexpr std::uint32_t kTuneFrames = 44100 * kTuneMs / 1000;
std::int16_t slowRise(std::uint32_t frame) { return static_cast<std::int16_t>(frame % 10000); }

// The tune as written, with a chunk of text before its samples as editors
// leave them: the samples are found where the file says.
std::string withListChunk(const std::string& wave) {
    const std::string list = std::string("LIST", 4) + std::string("\x06\0\0\0", 4) + "INFOab";
    std::string bytes = wave.substr(0, 36) + list + wave.substr(36);
    // The RIFF size leaves out the file's first 8 bytes. It has grown by 14 and is written back
    // into bytes 4 to 7, lowest byte first.
    const auto riffSize = static_cast<std::uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((riffSize >> (8 * i)) & 0xFFu);
    return bytes;
}

}  // namespace

TEST_F(KitTest, ALongSoundReadAsItPlaysIsHeardSampleForSample) {
    struct Case {
        const char* what;
        // Plays the tune and says what each heard frame must be.
        void (*play)(int tune, Heard& heard, std::vector<int>& expected);
    };
    const Case cases[] = {
        {"a loop across its end and on",
         [](int tune, Heard& heard, std::vector<int>& expected) {
             kit::playSound(tune, kit::Playback::Loop, true);
             heard.mix(static_cast<int>(kTuneFrames) + 20000);
             for (std::uint32_t at = 0; at < heard.samples.size(); ++at) expected.push_back(slowRise(at % kTuneFrames));
         }},
        {"played once, it ends at its end",
         [](int tune, Heard& heard, std::vector<int>& expected) {
             kit::playSound(tune, kit::Playback::Once, true);
             heard.mix(static_cast<int>(kTuneFrames) + 5000);
             for (std::uint32_t at = 0; at < heard.samples.size(); ++at) {
                 expected.push_back(at < kTuneFrames ? slowRise(at) : 0);
             }
             EXPECT_FALSE(kit::isSoundPlaying(tune));
         }},
        {"three plays at once, each where it is",
         [](int tune, Heard& heard, std::vector<int>& expected) {
             const std::uint32_t starts[] = {0, 30011, 71003};
             for (std::uint32_t start : starts) {
                 // Mixes just up to the next start. The tune begins at 0, so no play is bent by a
                 // fade in and the sums can be exact.
                 heard.mix(static_cast<int>(start - heard.samples.size()));
                 kit::playSound(tune, kit::Playback::Once, true);
             }
             heard.mix(static_cast<int>(kTuneFrames));
             for (std::uint32_t at = 0; at < heard.samples.size(); ++at) {
                 int sum = 0;
                 for (std::uint32_t start : starts) {
                     // at >= start is tested first because the unsigned subtraction would wrap
                     // round for a play not yet begun. At sample 71003 the three plays give 1003 +
                     // 992 + 0 = 1995.
                     if (at >= start && at - start < kTuneFrames) sum += slowRise(at - start);
                 }
                 expected.push_back(sum);
             }
         }},
    };
    kit::sdl::mixByHand();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int tune = kit::loadSound(writeWav("tune.wav", kTuneMs, slowRise, 44100, 1).c_str(), 3);
        ASSERT_GE(tune, 0);
        Heard heard;
        std::vector<int> expected;
        c.play(tune, heard, expected);
        ASSERT_EQ(heard.samples.size(), expected.size());
        int wrong = 0;
        for (std::size_t at = 0; at < expected.size(); ++at) {
            if (heard.samples[at] != expected[at] && wrong++ < 3) ADD_FAILURE() << "frame " << at;
        }
        EXPECT_EQ(wrong, 0);
        kit::releaseAllSounds();
    }
}

TEST_F(KitTest, ALongSoundStoppedGoesOnFromWhereItFellSilent) {
    kit::sdl::mixByHand();
    int tune = kit::loadSound(writeBytes("tune.wav", withListChunk(readBytes(writeWav("plain.wav", kTuneMs, slowRise,
                                                                                          44100, 1))))
                                  .c_str(),
                              3);
    ASSERT_GE(tune, 0);
    Heard heard;
    kit::playSound(tune, kit::Playback::Loop, true);
    // Stopped near the end of what is read, its fade ends in frames not yet read.
    const std::uint32_t stopAt = 12 * 4096 - 50;
    // stopAt is 49102, so the stop's fade reads frames 49102 to 49321 and passes 12 * 4096 = 49152
    // after 50 of them.
    heard.mix(static_cast<int>(stopAt));
    EXPECT_EQ(heard.samples.back(), slowRise(stopAt - 1));
    kit::stopSound(tune);
    EXPECT_FALSE(kit::isSoundPlaying(tune));
    kit::playSound(tune, kit::Playback::Loop, false);
    heard.mix(kRampFrames - 1);
    // The resume starts at 49322, behind the frames the fade takes, although none of the fade had
    // been mixed when it was asked for. Both then sound together; on the 220th frame the fade is
    // silent and the resume is at full volume, at frame 49541.
    EXPECT_EQ(heard.mixOne(), slowRise(stopAt + 2 * kRampFrames - 1)) << "on where the stop's fade fell silent";
    heard.mix(3000);
    EXPECT_EQ(heard.samples.back(), slowRise(stopAt + 2 * kRampFrames + 3000 - 1));

    // Stopped in the last moments of the loop, it goes on over its start.
    kit::stopSound(tune);
    kit::playSound(tune, kit::Playback::Loop, true);
    heard.mix(static_cast<int>(kTuneFrames) - 100);
    kit::stopSound(tune);
    kit::playSound(tune, kit::Playback::Loop, false);
    heard.mix(kRampFrames - 1);
    // The fade takes the tune's last 100 frames and the first 120 of the next round, so the resume
    // begins at frame 120 and reaches full volume at 120 + 219 = 339.
    EXPECT_EQ(heard.mixOne(), slowRise(2 * kRampFrames - 100 - 1));
}

TEST_F(KitTest, ALongSoundPlaysOnWhenItsFileGoesAfterTheLoad) {
    kit::sdl::mixByHand();
    const std::string path = writeWav("tune.wav", kTuneMs, slowRise, 44100, 1);
    int tune = kit::loadSound(path.c_str(), 3);
    ASSERT_GE(tune, 0);
    // From here on the path cannot be opened again, so the play has to live on what the load kept.
    std::remove(path.c_str());
    Heard heard;
    kit::playSound(tune, kit::Playback::Once, true);
    heard.mix(static_cast<int>(kTuneFrames));
    for (std::uint32_t at = 0; at < kTuneFrames; at += 997) ASSERT_EQ(heard.samples[at], slowRise(at)) << at;
    EXPECT_EQ(kit::soundLength(tune).samples, static_cast<int>(kTuneFrames));
}

TEST_F(KitTest, TheGamesTunesAreHeardAsWrittenAcrossTheirLoop) {
    kit::sdl::mixByHand();
    for (const char* path : {NEMORIS_DATA "/sound/opening.wav", NEMORIS_DATA "/sound/game.wav"}) {
        SCOPED_TRACE(path);
        SDL_AudioSpec spec;
        Uint8* bytes = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV(path, &spec, &bytes, &length), nullptr);
        // `length` counts bytes, so it is added before the cast to 16-bit samples. The vector
        // holds a copy, which lets SDL's buffer be freed right after.
        const std::vector<std::int16_t> written(reinterpret_cast<std::int16_t*>(bytes),
                                                reinterpret_cast<std::int16_t*>(bytes + length));
        SDL_FreeWAV(bytes);
        ASSERT_EQ(spec.channels, 1);
        int tune = kit::loadSound(path, 3);
        ASSERT_GE(tune, 0);
        Heard heard;
        kit::playSound(tune, kit::Playback::Loop, true);
        // 44100 frames past the end, so that the join and the start of the next round are compared
        // too.
        heard.mix(static_cast<int>(written.size()) + 44100);
        int wrong = 0;
        // After the fade in of a tune that begins mid-wave.
        for (std::size_t at = kRampFrames; at < heard.samples.size(); ++at) {
            if (heard.samples[at] != written[at % written.size()] && wrong++ < 3) ADD_FAILURE() << "frame " << at;
        }
        EXPECT_EQ(wrong, 0);
        kit::releaseAllSounds();
    }
}
