// Sounds: files read and mixed by the kit itself into SDL's sound device, so
// that the position of every play is known to the sample and every start,
// stop and pause in the middle of a wave is faded over a few milliseconds
// instead of cut, which the ear hears as a click.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

constexpr int kFrequency = 44100;
// Every sound of the game is mono; a mono mix holds them in half the memory.
constexpr int kOutputChannels = 1;
constexpr int kMixBufferFrames = 1024;
constexpr int kRampMs = 5;
// Fades past the buffers of the sounds, for plays cut off while still heard.
constexpr int kFadingVoices = 16;
// A sound that begins this close to silence starts as it is, attack and all.
constexpr int kSilentSample = 64;
// Longer than the device takes to mix a buffer or two; a device that has
// stopped mixing is not waited for beyond it.
constexpr int kLongestFadeWaitMs = 100;

struct Sound {
    std::unique_ptr<SoundSamples> samples;
    int firstVoice = 0;
    int buffers = 1;
    int nextBuffer = 0;
    int latestBuffer = -1;        // the latest play, for the position
    Uint32 stoppedAt = 0;         // frames into the sound where stopSound left it
    SoundLength length = {0, 0};  // as the file gave it at load
};

int rampFrames = 1;  // frames of a fade

// A fade gain that moves one step per frame between silence and full, so
// that it reaches either exactly.
struct Ramp {
    int level = 1;  // of rampFrames
    bool up = true;

    float next() {
        if (up && level < rampFrames) ++level;
        if (!up && level > 0) --level;
        return static_cast<float>(level) / static_cast<float>(rampFrames);
    }
    bool silent() const { return !up && level == 0; }
    // At full and staying there: next() gives exactly 1.
    bool full() const { return up && level == rampFrames; }
    // As many calls of next() as `frames`, at once.
    void skip(int frames) {
        if (up && level < rampFrames) level = std::min(rampFrames, level + frames);
        if (!up && level > 0) level = std::max(0, level - frames);
    }
};

// One play of a sound, as the mixer goes through it.
struct Voice {
    SoundSamples* sound = nullptr;
    Uint32 position = 0;  // frames into the sound
    bool active = false;  // being mixed
    bool looped = false;
    Ramp fade;  // falling, it fades the play out and ends it
    // Begun where its sound was not yet read or decoded: its first mix looks
    // at where it starts.
    bool startUndecoded = false;
    float volume = 1.0f;       // the sound's, as the game set it
    float heardVolume = 1.0f;  // follows it over a fade's length, so a change does not click
};

bool audioOpen = false;    // the kit mixes; sounds load and play
bool deviceOpen = false;   // and the mix is heard
bool deviceMixes = false;  // the device calls mixVoices; tests may mix by hand
SDL_AudioDeviceID device = 0;
bool deviceTried = false;
int mixFrequency = kFrequency;
int channels = kOutputChannels;
// Everything below is shared with the device's mixing thread, under SDL's
// own lock: the standard library's is missing from some Windows toolchains.
SDL_mutex* mixing = nullptr;

class MixingLock {
public:
    // Before the sound starts (the replay verifier never starts it) there is
    // no mixing thread to keep out, and Windows' SDL cannot lock no mutex.
    MixingLock() {
        if (mixing != nullptr) SDL_LockMutex(mixing);
    }
    ~MixingLock() {
        if (mixing != nullptr) SDL_UnlockMutex(mixing);
    }
    MixingLock(const MixingLock&) = delete;
    MixingLock& operator=(const MixingLock&) = delete;
};

std::vector<Sound> sounds;
std::vector<Voice> voices;  // the buffers of every sound, then the fading plays
Ramp holding;               // falls to 0 while the window has lost the focus
Ramp muting;                // falls to 0 while the player has muted the game
bool held = false;
std::vector<float> mixed;

Sound* findSound(int sound) {
    if (sound < 0 || sound >= static_cast<int>(sounds.size())) return nullptr;
    return &sounds[sound];
}

// A play that begins close to silence starts as it is, attack and all; one
// that begins in the middle of a wave fades in. Its sound is ready there.
Ramp fadeIn(const Voice& voice) {
    Uint32 ready = 0;
    const Sint16* first = soundFramesAt(*voice.sound, voice.position, 1, ready);
    return {first == nullptr || std::abs(*first) <= kSilentSample ? rampFrames : 0, true};
}

// Hands a play that is still heard to a free fading voice, which fades it out
// from where it is; the buffer is then free for a new play.
void fadeOut(Voice& voice) {
    if (voice.active && voice.fade.level > 0) {
        auto fading = std::find_if(voices.end() - kFadingVoices, voices.end(),
                                   [](const Voice& candidate) { return !candidate.active; });
        if (fading != voices.end()) {
            *fading = voice;
            fading->fade.up = false;
        }
    }
    voice.active = false;
}

// A play heard at a steady volume: gain 1 from its fade times its volume.
bool steady(const Voice& voice) { return voice.fade.full() && voice.heardVolume == voice.volume; }

// Adds `count` frames of the voice to `into`; false once the play has ended.
// Where the play is steady, each run of ready frames is one multiply-add;
// while a fade or a volume change moves, the gain is stepped frame by frame.
bool mixVoice(Voice& voice, float* into, int count) {
    SoundSamples& sound = *voice.sound;
    Uint32 ready = 0;
    const Sint16* sample = soundFramesAt(sound, voice.position, static_cast<Uint32>(count), ready);
    if (sample == nullptr) return false;  // the file was no sound after all
    if (voice.startUndecoded) {
        voice.fade = fadeIn(voice);
        voice.startUndecoded = false;
    }
    const float volumeStep = 1.0f / static_cast<float>(rampFrames);
    int frame = 0;
    while (frame < count) {
        Uint32 frames = 1;
        float gain = voice.heardVolume;  // the full fade's 1 times it
        if (!steady(voice)) {
            gain = voice.fade.next();
            if (voice.fade.silent()) return false;
            if (voice.heardVolume != voice.volume) {
                voice.heardVolume = voice.heardVolume < voice.volume
                                        ? std::min(voice.volume, voice.heardVolume + volumeStep)
                                        : std::max(voice.volume, voice.heardVolume - volumeStep);
            }
            gain *= voice.heardVolume;
        }
        if (ready == 0) {
            sample = soundFramesAt(sound, voice.position, static_cast<Uint32>(count - frame), ready);
            if (sample == nullptr) return false;
        }
        if (steady(voice)) frames = std::min({ready, static_cast<Uint32>(count - frame), sound.frames - voice.position});
        const int samples = static_cast<int>(frames) * channels;
        float* to = into + frame * channels;
        for (int at = 0; at < samples; ++at) to[at] += sample[at] * gain;
        sample += samples;
        ready -= frames;
        frame += static_cast<int>(frames);
        voice.position += frames;
        if (voice.position == sound.frames) {
            if (!voice.looped) return false;
            voice.position = 0;
            ready = 0;
        }
    }
    return true;
}

// A sample of the mix as the device takes it: rounded to the nearest whole
// number, halves to even, as lrint rounds, then clamped. Adding and taking
// away 1.5 * 2^23 leaves a float of the mix's range with no fraction, rounded
// so; unlike lrint and a float clamp, whose comparisons may trap, the compiler
// makes vector code of it.
Sint16 deviceSample(float value) {
    constexpr float kRounder = 12582912.0f;
    const int rounded = static_cast<int>((value + kRounder) - kRounder);
    return static_cast<Sint16>(std::clamp(rounded, -32768, 32767));
}

// The first `frames` of the mix to 16 bits at the focus hold's and the mute's
// gain of each frame; where both are full, the sum is taken as it is.
void convertMix(Sint16* out, int frames) {
    if (holding.full() && muting.full()) {
        const int samples = frames * channels;
        for (int at = 0; at < samples; ++at) out[at] = deviceSample(mixed[static_cast<std::size_t>(at)]);
        return;
    }
    for (int frame = 0; frame < frames; ++frame) {
        const float gain = holding.next() * muting.next();
        for (int channel = 0; channel < channels; ++channel) {
            const int at = frame * channels + channel;
            out[at] = deviceSample(mixed[static_cast<std::size_t>(at)] * gain);
        }
    }
}

// The device's mixing callback: every active voice, then the focus hold and
// the mute over the sum. A mix with nothing in it, and the frames the hold or
// the mute has silenced, are zeros at once.
void mixVoices(void*, Uint8* stream, int bytes) {
    MixingLock lock;
    auto* out = reinterpret_cast<Sint16*>(stream);
    int frames = bytes / static_cast<int>(sizeof(Sint16)) / channels;
    int heard = frames;
    // Once the hold has faded everything out, the plays stand still.
    if (held) heard = std::min(frames, holding.level);
    bool anyVoice = false;
    mixed.assign(static_cast<std::size_t>(frames * channels), 0.0f);
    for (Voice& voice : voices) {
        if (!voice.active) continue;
        anyVoice = true;
        if (!mixVoice(voice, mixed.data(), heard)) voice.active = false;
    }
    const int audible = anyVoice && !holding.silent() && !muting.silent() ? heard : 0;
    convertMix(out, audible);
    std::fill(out + audible * channels, out + frames * channels, Sint16{0});
    holding.skip(frames - audible);
    muting.skip(frames - audible);
}

// The device's call for its next buffer: the mix, or silence while a test
// mixes by hand.
void fillDeviceBuffer(void*, Uint8* stream, int bytes) {
    if (deviceMixes) {
        mixVoices(nullptr, stream, bytes);
    } else {
        SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
    }
}

// Opens the sound device, still paused, and tells what it took.
bool openDevice(int allowedChanges, SDL_AudioSpec& opened) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kMixBufferFrames;
    wanted.callback = fillDeviceBuffer;
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &opened, allowedChanges);
    if (device != 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

void startDevice() {
    deviceMixes = true;
    SDL_PauseAudioDevice(device, 0);
}

void startMixing(int frequency, int mixedChannels) {
    MixingLock lock;
    mixFrequency = frequency;
    channels = mixedChannels;
    rampFrames = frequency * kRampMs / 1000;
    voices.assign(kFadingVoices, Voice());
    holding = Ramp{rampFrames, true};
    muting = Ramp{rampFrames, true};
    held = false;
    audioOpen = true;
}

}  // namespace

void openAudio() {
    if (mixing == nullptr) {
        mixing = SDL_CreateMutex();
        // A library may end the program with exit(), as Xlib does when the X
        // server goes away; the statics above are destroyed then while the
        // device's thread would go on mixing from them. A handler registered
        // after they were made runs before their destructors, and stops the
        // device first; after a shutdown it has nothing left to do.
        std::atexit(closeAudio);
    }
    deviceTried = false;
    if (!soundDeviceOpensAtStart()) {
        startMixing(kFrequency, kOutputChannels);
        return;
    }
    // With no sound device the game runs silently, but every WAV is still
    // loaded and checked on SDL's dummy device.
    constexpr int kAllowedChanges = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
    SDL_AudioSpec opened{};
    deviceOpen = openDevice(kAllowedChanges, opened);
    if (!deviceOpen) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        deviceOpen = openDevice(kAllowedChanges, opened);
    }
    if (!deviceOpen) return;
    startMixing(opened.freq, opened.channels);
    startDevice();
}

void openDeferredSoundDevice() {
    if (!audioOpen || deviceTried) return;
    deviceTried = true;
    // The mix goes on at the kit's own rate, which SDL converts to the
    // device's; a device that cannot be opened leaves the game silent.
    SDL_AudioSpec opened{};
    deviceOpen = openDevice(0, opened);
    if (deviceOpen) startDevice();
}

int mixingFrequency() { return mixFrequency; }

int mixingChannels() { return channels; }

void closeAudio() {
    audioOpen = false;
    if (!deviceOpen) return;
    // Returns once the device's thread has stopped asking for buffers.
    SDL_CloseAudioDevice(device);
    device = 0;
    deviceMixes = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

void pauseAllSound() {
    MixingLock lock;
    held = true;
    holding.up = false;
}

void resumeAllSound() {
    MixingLock lock;
    held = false;
    holding.up = true;
}

int playingVoices() {
    MixingLock lock;
    return static_cast<int>(
        std::count_if(voices.begin(), voices.end(), [](const Voice& voice) { return voice.active && voice.fade.up; }));
}

void runEndingPlaysUnheard(Uint32 frames) {
    MixingLock lock;
    if (held) return;
    for (Voice& voice : voices) {
        if (!voice.active || voice.looped) continue;
        voice.position = std::min(voice.sound->frames, voice.position + frames);
        if (voice.position == voice.sound->frames) voice.active = false;
    }
}

// The plays still heard when the sounds are let go (at quit) fade out
// first: cut off, they would click, the more so where the device writes a
// buffer more before it closes. Only a device mixing on a thread of its own
// can be waited for; the page's mixes on the page's thread, between frames.
bool fadeOutHeardPlays() {
    {
        MixingLock lock;
        if (!deviceMixes || held || !soundMixesOnItsOwnThread()) return false;
    }
    pauseAllSound();
    for (int waited = 0; waited < kLongestFadeWaitMs; ++waited) {
        {
            MixingLock lock;
            if (holding.level == 0) break;
        }
        SDL_Delay(1);
    }
    return true;
}

void mixByHand() {
    SDL_LockAudioDevice(device);
    deviceMixes = false;
    SDL_UnlockAudioDevice(device);
}

void mixFrames(std::int16_t* out, int frames) {
    mixVoices(nullptr, reinterpret_cast<Uint8*>(out), frames * channels * static_cast<int>(sizeof(Sint16)));
}

}  // namespace kit::sdl

namespace kit {

int loadSound(const char* path, int buffers) {
    if (!sdl::audioOpen) return -1;
    auto samples = std::make_unique<sdl::SoundSamples>();
    if (!sdl::loadSoundSamples(path, *samples)) return -1;
    sdl::Sound entry;
    entry.samples = std::move(samples);
    entry.buffers = std::max(buffers, 1);
    entry.length = entry.samples->length;
    sdl::MixingLock lock;
    // The buffers of the sounds go before the fading voices at the end.
    entry.firstVoice = static_cast<int>(sdl::voices.size()) - sdl::kFadingVoices;
    sdl::voices.insert(sdl::voices.begin() + entry.firstVoice, static_cast<std::size_t>(entry.buffers), sdl::Voice());
    sdl::sounds.push_back(std::move(entry));
    return static_cast<int>(sdl::sounds.size()) - 1;
}

void playSound(int sound, Playback playback, bool fromStart) {
    sdl::MixingLock lock;
    sdl::Sound* entry = sdl::findSound(sound);
    if (entry == nullptr) return;
    if (entry->samples->frames == 0) return;
    Uint32 position = fromStart ? 0 : entry->stoppedAt;
    int buffer = entry->nextBuffer;
    entry->nextBuffer = (entry->nextBuffer + 1) % entry->buffers;
    entry->latestBuffer = buffer;
    sdl::Voice& voice = sdl::voices[static_cast<std::size_t>(entry->firstVoice + buffer)];
    sdl::fadeOut(voice);
    voice.sound = entry->samples.get();
    voice.position = position;
    voice.looped = playback == Playback::Loop;
    voice.startUndecoded = !sdl::soundFrameReady(*voice.sound, position);
    voice.fade = voice.startUndecoded ? sdl::Ramp{0, true} : sdl::fadeIn(voice);
    voice.heardVolume = voice.volume;
    voice.active = true;
}

void stopSound(int sound) {
    sdl::MixingLock lock;
    sdl::Sound* entry = sdl::findSound(sound);
    if (entry == nullptr) return;
    if (entry->latestBuffer >= 0) {
        const sdl::Voice& latest = sdl::voices[static_cast<std::size_t>(entry->firstVoice + entry->latestBuffer)];
        // The fade-out plays on a little; going on from where it falls silent
        // joins the two fades into one continuous wave.
        Uint32 silentAt = latest.position + static_cast<Uint32>(sdl::rampFrames);
        if (!latest.active) {
            silentAt = 0;
        } else if (latest.looped) {
            silentAt %= latest.sound->frames;
        } else if (silentAt >= latest.sound->frames) {
            silentAt = 0;
        }
        entry->stoppedAt = silentAt;
        entry->latestBuffer = -1;
    }
    for (int buffer = 0; buffer < entry->buffers; ++buffer) {
        sdl::fadeOut(sdl::voices[static_cast<std::size_t>(entry->firstVoice + buffer)]);
    }
}

bool isSoundPlaying(int sound) {
    sdl::MixingLock lock;
    const sdl::Sound* entry = sdl::findSound(sound);
    if (entry == nullptr) return false;
    for (int buffer = 0; buffer < entry->buffers; ++buffer) {
        if (sdl::voices[static_cast<std::size_t>(entry->firstVoice + buffer)].active) return true;
    }
    return false;
}

SoundLength soundLength(int sound) {
    sdl::MixingLock lock;
    const sdl::Sound* entry = sdl::findSound(sound);
    if (entry == nullptr) return {0, sdl::kFrequency};
    return entry->length;
}

void setSoundMuted(bool muted) {
    sdl::MixingLock lock;
    sdl::muting.up = !muted;
}

void setSoundVolume(int sound, float volume) {
    sdl::MixingLock lock;
    const sdl::Sound* entry = sdl::findSound(sound);
    if (entry == nullptr) return;
    for (int buffer = 0; buffer < entry->buffers; ++buffer) {
        sdl::voices[static_cast<std::size_t>(entry->firstVoice + buffer)].volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void releaseAllSounds() {
    const bool faded = sdl::fadeOutHeardPlays();
    {
        sdl::MixingLock lock;
        sdl::voices.assign(sdl::kFadingVoices, sdl::Voice());
        sdl::sounds.clear();
    }
    if (faded) sdl::resumeAllSound();
}

}  // namespace kit
