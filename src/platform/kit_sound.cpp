// Sounds: WAVs on SDL_mixer channels, a few per sound, with a play position
// kept so that a stopped sound can go on where it stopped.
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

constexpr int kFrequency = 44100;
// Every sound of the game is mono; a mono mix holds them in half the memory.
constexpr int kOutputChannels = 1;
constexpr int kMixBufferFrames = 1024;
constexpr int kChannelsAtStart = 13 * 3 + 9;  // the game's 13 sounds, three buffers each

struct Sound {
    Mix_Chunk* chunk = nullptr;
    int firstChannel = 0;
    int buffers = 1;
    int nextBuffer = 0;
    // The latest play, for the position.
    bool running = false;
    bool looped = false;
    Uint32 startTicks = 0;
    Uint32 startOffset = 0;  // bytes into the sound
    Uint32 stoppedAt = 0;    // bytes into the sound where stopSound left it
    // What a play from the middle plays: the tail of the sound, or for a loop
    // the whole sound turned round to begin at the tail.
    Mix_Chunk* resume = nullptr;
    std::vector<Uint8> turned;
};

bool audioOpen = false;
int channelsAllocated = 0;
int channelsUsed = 0;
Uint32 bytesPerFrame = 4;
Uint32 framesPerSecond = kFrequency;
std::vector<Sound> sounds;

Sound* findSound(int sound) {
    if (sound < 0 || sound >= static_cast<int>(sounds.size())) return nullptr;
    return &sounds[sound];
}

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kMixBufferFrames) == 0) {
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Bytes into the sound that the latest play has reached by now.
Uint32 currentOffset(const Sound& sound) {
    Uint32 length = sound.chunk->alen;
    Uint64 elapsed = SDL_GetTicks() - sound.startTicks;
    Uint64 played = elapsed * framesPerSecond / 1000u * bytesPerFrame;
    Uint64 offset = sound.startOffset + played;
    if (sound.looped) return static_cast<Uint32>(offset % length);
    return offset >= length ? 0 : static_cast<Uint32>(offset);
}

Mix_Chunk* resumeChunk(Sound& sound, Uint32 offset, bool looped) {
    if (sound.resume != nullptr) Mix_FreeChunk(sound.resume);
    sound.resume = nullptr;
    Uint8* data = sound.chunk->abuf;
    Uint32 length = sound.chunk->alen;
    if (looped) {
        sound.turned.resize(length);
        std::memcpy(sound.turned.data(), data + offset, length - offset);
        std::memcpy(sound.turned.data() + (length - offset), data, offset);
        sound.resume = Mix_QuickLoad_RAW(sound.turned.data(), length);
    } else {
        sound.resume = Mix_QuickLoad_RAW(data + offset, length - offset);
    }
    return sound.resume;
}

}  // namespace

void openAudio() {
    // With no sound device the game runs silently, but every WAV is still
    // loaded and checked on SDL's dummy device.
    audioOpen = openMixer();
    if (!audioOpen) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        audioOpen = openMixer();
    }
    if (!audioOpen) return;
    int frequency = kFrequency;
    Uint16 format = MIX_DEFAULT_FORMAT;
    int channels = kOutputChannels;
    Mix_QuerySpec(&frequency, &format, &channels);
    framesPerSecond = static_cast<Uint32>(frequency);
    bytesPerFrame = static_cast<Uint32>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    channelsAllocated = Mix_AllocateChannels(kChannelsAtStart);
}

void closeAudio() {
    if (!audioOpen) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOpen = false;
    channelsAllocated = 0;
}

}  // namespace kit::sdl

namespace kit {

int loadSound(const char* path, int buffers) {
    if (!sdl::audioOpen) return -1;
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (chunk == nullptr) return -1;
    if (chunk->alen < sdl::bytesPerFrame) {
        Mix_FreeChunk(chunk);
        return -1;
    }
    buffers = std::max(buffers, 1);
    if (sdl::channelsUsed + buffers > sdl::channelsAllocated) {
        sdl::channelsAllocated = Mix_AllocateChannels(sdl::channelsUsed + buffers);
    }
    sdl::Sound entry;
    entry.chunk = chunk;
    entry.firstChannel = sdl::channelsUsed;
    entry.buffers = buffers;
    sdl::sounds.push_back(entry);
    sdl::channelsUsed += buffers;
    return static_cast<int>(sdl::sounds.size()) - 1;
}

void playSound(int sound, Playback playback, bool fromStart) {
    sdl::Sound* entry = sdl::findSound(sound);
    if (entry == nullptr) return;
    bool looped = playback == Playback::Loop;
    Uint32 offset = fromStart ? 0 : entry->stoppedAt;
    int channel = entry->firstChannel + entry->nextBuffer;
    entry->nextBuffer = (entry->nextBuffer + 1) % entry->buffers;
    Mix_HaltChannel(channel);
    Mix_Chunk* chunk = offset == 0 ? entry->chunk : sdl::resumeChunk(*entry, offset, looped);
    if (chunk == nullptr) return;
    Mix_PlayChannel(channel, chunk, looped ? -1 : 0);
    entry->running = true;
    entry->looped = looped;
    entry->startTicks = SDL_GetTicks();
    entry->startOffset = offset;
}

void stopSound(int sound) {
    sdl::Sound* entry = sdl::findSound(sound);
    if (entry == nullptr) return;
    if (entry->running) {
        Uint32 offset = sdl::currentOffset(*entry);
        entry->stoppedAt = offset - offset % sdl::bytesPerFrame;
        entry->running = false;
    }
    for (int buffer = 0; buffer < entry->buffers; ++buffer) {
        Mix_HaltChannel(entry->firstChannel + buffer);
    }
}

bool isSoundPlaying(int sound) {
    const sdl::Sound* entry = sdl::findSound(sound);
    if (entry == nullptr) return false;
    for (int buffer = 0; buffer < entry->buffers; ++buffer) {
        if (Mix_Playing(entry->firstChannel + buffer) != 0) return true;
    }
    return false;
}

void releaseAllSounds() {
    if (sdl::audioOpen) Mix_HaltChannel(-1);
    for (sdl::Sound& entry : sdl::sounds) {
        if (entry.resume != nullptr) Mix_FreeChunk(entry.resume);
        Mix_FreeChunk(entry.chunk);
    }
    sdl::sounds.clear();
    sdl::channelsUsed = 0;
}

}  // namespace kit
