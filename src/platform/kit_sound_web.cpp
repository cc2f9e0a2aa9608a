// The page's sounds are Ogg Vorbis, a tenth of the WAVs' weight. Decoding
// the music whole at load held the title back by a second or more, so each
// file is decoded as it is played, a little ahead of every play, by the same
// decoder and conversion that SDL_mixer would use to read it whole; what was
// decoded is kept for the next loop and the next play.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kit_sdl.h"

// SDL_mixer's own Ogg Vorbis decoder, built into its library for the page.
extern "C" {
struct stb_vorbis;
struct stb_vorbis_alloc;
struct stb_vorbis_info {
    unsigned int sample_rate;
    int channels;
    unsigned int setup_memory_required;
    unsigned int setup_temp_memory_required;
    unsigned int temp_memory_required;
    int max_frame_size;
};
stb_vorbis* stb_vorbis_open_rwops(SDL_RWops* rwops, int close_on_free, int* error, const stb_vorbis_alloc* alloc);
stb_vorbis_info stb_vorbis_get_info(stb_vorbis* f);
int stb_vorbis_get_samples_float_interleaved(stb_vorbis* f, int channels, float* buffer, int num_floats);
void stb_vorbis_close(stb_vorbis* f);
}

namespace kit::sdl {

namespace {

// Frames the decoder hands over at a time, as SDL_mixer's own reading does.
constexpr int kDecodedBlockFrames = 1024;

}  // namespace

struct SoundDecoder {
    explicit SoundDecoder(const char* path) : file(path) {}

    const WholeFile file;  // the decoder reads from it to the end
    stb_vorbis* vorbis = nullptr;
    int fileChannels = 1;
    SDL_AudioStream* toMixer = nullptr;  // to the mixer's rate and channels
    int frameBytes = 0;                  // of a frame in the mixer's format
    std::vector<float> block;
    bool flushed = false;  // the whole file has gone into the conversion

    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;
    ~SoundDecoder() {
        if (toMixer != nullptr) SDL_FreeAudioStream(toMixer);
        if (vorbis != nullptr) stb_vorbis_close(vorbis);
    }
};

namespace {

Uint64 readLittleEndian(const unsigned char* bytes, int count) {
    Uint64 value = 0;
    for (int byte = count - 1; byte >= 0; --byte) value = value << 8 | bytes[byte];
    return value;
}

// An Ogg Vorbis file's length from its pages alone: the first page holds the
// rate, the last one's granule position is the count of frames in the file.
// No frames when the file is no Ogg Vorbis.
SoundLength oggVorbisLength(const WholeFile& file) {
    constexpr std::size_t kPageHeaderBytes = 27;
    constexpr std::size_t kRateOffset = 12;  // in the identification header
    const auto* bytes = static_cast<const unsigned char*>(file.bytes.get());
    if (bytes == nullptr || file.size < kPageHeaderBytes || std::memcmp(bytes, "OggS", 4) != 0) return {0, 0};
    const std::size_t header = kPageHeaderBytes + bytes[26];
    if (file.size < header + kRateOffset + 4 || std::memcmp(bytes + header, "\x01vorbis", 7) != 0) return {0, 0};
    const Uint64 rate = readLittleEndian(bytes + header + kRateOffset, 4);
    for (std::size_t page = file.size - kPageHeaderBytes; page > 0; --page) {
        if (std::memcmp(bytes + page, "OggS", 4) != 0 || bytes[page + 4] != 0) continue;
        const Uint64 fileFrames = readLittleEndian(bytes + page + 6, 8);
        if (rate == 0 || rate > SDL_MAX_SINT32 || fileFrames > SDL_MAX_SINT32) return {0, 0};
        return {static_cast<int>(fileFrames), static_cast<int>(rate)};
    }
    return {0, 0};
}

}  // namespace

bool soundDeviceOpensAtStart() { return false; }

bool soundMixesOnItsOwnThread() { return false; }

// The load reads the file and the length its pages give; setting the
// decoder up takes a while for each file, and waits for the first mix that
// is heard. The page's sounds are all Ogg Vorbis, made when the page is built.
bool loadSoundSamples(const char* path, SoundSamples& into) {
    auto decoder = std::make_shared<SoundDecoder>(path);
    into.length = oggVorbisLength(decoder->file);
    if (into.length.samples == 0) return false;
    const Uint64 frames = static_cast<Uint64>(into.length.samples) * static_cast<Uint64>(mixingFrequency()) /
                          static_cast<Uint64>(into.length.samplesPerSecond);
    into.frames = static_cast<Uint32>(std::min<Uint64>(frames, SDL_MAX_UINT32));
    if (into.frames == 0) return false;
    into.decoder = std::move(decoder);
    return true;
}

namespace {

// Sets the decoder up and makes room for the whole sound; false when the
// file is no sound after all.
bool openDecoder(SoundDecoder& decoder, SoundSamples& sound) {
    SDL_RWops* file = decoder.file.open();
    if (file == nullptr) return false;
    decoder.vorbis = stb_vorbis_open_rwops(file, 1, nullptr, nullptr);
    if (decoder.vorbis == nullptr) return false;
    stb_vorbis_info info = stb_vorbis_get_info(decoder.vorbis);
    const int frequency = mixingFrequency();
    const int channels = mixingChannels();
    decoder.fileChannels = info.channels;
    decoder.toMixer =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(info.channels), static_cast<int>(info.sample_rate),
                           AUDIO_S16SYS, static_cast<Uint8>(channels), frequency);
    if (decoder.toMixer == nullptr || info.sample_rate == 0) return false;
    decoder.frameBytes = static_cast<int>(sizeof(Sint16)) * channels;
    decoder.block.resize(static_cast<std::size_t>(kDecodedBlockFrames * info.channels));
    // The length came from the file's pages: the conversion's last few
    // frames, from its filter's tail, are left out or made silence.
    // Room for all of it, filled as it is decoded: a minute of music made
    // silence first would cost the start as much again.
    sound.samples.clear();
    sound.samples.reserve(static_cast<std::size_t>(sound.frames) * static_cast<std::size_t>(channels));
    sound.decoded = 0;
    return true;
}

// Makes the frames before `end` ready.
void decodeSoundTo(SoundSamples& sound, Uint32 end) {
    SoundDecoder* decoder = sound.decoder.get();
    if (decoder == nullptr) return;
    // A file that is no sound after all is left with no frames, and silent.
    if (decoder->vorbis == nullptr && !openDecoder(*decoder, sound)) {
        sound = SoundSamples();
        return;
    }
    end = std::min(end, sound.frames);
    const std::size_t channels = static_cast<std::size_t>(decoder->frameBytes) / sizeof(Sint16);
    while (sound.decoded < end) {
        Uint32 ready = static_cast<Uint32>(SDL_AudioStreamAvailable(decoder->toMixer) / decoder->frameBytes);
        Uint32 taken = std::min(ready, sound.frames - sound.decoded);
        if (taken > 0) {
            sound.samples.resize((sound.decoded + taken) * channels);
            int got = SDL_AudioStreamGet(decoder->toMixer, sound.samples.data() + sound.decoded * channels,
                                         static_cast<int>(taken) * decoder->frameBytes);
            if (got <= 0) break;
            sound.decoded += static_cast<Uint32>(got / decoder->frameBytes);
            sound.samples.resize(sound.decoded * channels);
            continue;
        }
        if (decoder->flushed) break;
        int frames = stb_vorbis_get_samples_float_interleaved(decoder->vorbis, decoder->fileChannels,
                                                              decoder->block.data(),
                                                              static_cast<int>(decoder->block.size()));
        int bytes = frames * decoder->fileChannels * static_cast<int>(sizeof(float));
        if (frames <= 0 || SDL_AudioStreamPut(decoder->toMixer, decoder->block.data(), bytes) != 0) {
            SDL_AudioStreamFlush(decoder->toMixer);
            decoder->flushed = true;
        }
    }
    // Once the file is all decoded, what the conversion fell short of the
    // length is silence.
    if (sound.decoded < end) {
        sound.decoded = sound.frames;
        sound.samples.resize(sound.frames * channels);
    }
    if (sound.decoded == sound.frames) sound.decoder.reset();
}

}  // namespace

const Sint16* soundFramesAt(SoundSamples& sound, Uint32 position, Uint32 wanted, Uint32& ready) {
    decodeSoundTo(sound, position + wanted);
    ready = sound.decoded > position ? std::min(wanted, sound.decoded - position) : 0;
    if (ready == 0) return nullptr;
    return sound.samples.data() + static_cast<std::size_t>(position) * static_cast<std::size_t>(mixingChannels());
}

bool soundFrameReady(const SoundSamples& sound, Uint32 position) { return position < sound.decoded; }

namespace {

// More than a frame's worth, less than a hitch a player would notice.
constexpr Uint32 kLongestUnheardMs = 250;

// The page makes its audio context at the player's first gesture, which SDL
// takes as its device.
EM_JS(int, pageMadeSoundDevice, (), { return Module.SDL2 && Module.SDL2.audioContext ? 1 : 0; });

EM_JS(int, soundDeviceRunning, (), {
    const context = Module.SDL2 ? Module.SDL2.audioContext : null;
    return context && context.state === "running" ? 1 : 0;
});

}  // namespace

void openSoundDeviceOnceMade() {
    if (pageMadeSoundDevice() == 1) openDeferredSoundDevice();
}

void playSoundsUnheard() {
    static Uint32 playedUpTo = 0;  // SDL_GetTicks() up to which the plays went on
    const Uint32 now = SDL_GetTicks();
    if (soundDeviceRunning() == 1 || playedUpTo == 0) {
        playedUpTo = now;
        return;
    }
    const Uint32 elapsed = std::min(now - playedUpTo, kLongestUnheardMs);
    playedUpTo = now;
    runEndingPlaysUnheard(elapsed * static_cast<Uint32>(mixingFrequency()) / 1000u);
}

}  // namespace kit::sdl
