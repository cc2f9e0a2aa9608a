// The desktop's sounds are WAVs. Each is read whole at load, so that a broken
// file is reported before play. A short one is kept so, converted to the
// mixer's format as SDL_mixer would convert it. A long one already in the
// mixer's format (the tunes and jingles: minutes of samples, most of the
// game's memory if kept) is read again from its file as it is played, a few
// blocks at a time, the file kept open from the load so that it cannot go
// from under a play. Its sound device opens with the window.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// Sounds of more samples than this are read as they are played: every tune
// and jingle, none of the effects, which start often and at once.
constexpr Uint32 kLongestKeptBytes = 256 * 1024;
constexpr Uint32 kBlockFrames = 4096;
// Enough for every play of a sound in one mix (its buffers and the fades of
// the plays it cut off) to find its block kept.
constexpr int kKeptBlocks = 8;
constexpr Uint32 kNoBlock = 0xFFFFFFFFu;

}  // namespace

struct SoundDecoder {
    struct Block {
        Uint32 first = kNoBlock;  // frame
        Uint32 lastUse = 0;
        std::vector<Sint16> samples;
    };

    std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> file{nullptr, SDL_RWclose};
    Sint64 dataStart = 0;  // the first sample's byte in the file
    int channels = 1;
    Uint32 uses = 0;
    std::array<Block, kKeptBlocks> blocks;
};

namespace {

Uint32 readLittleEndian32(const Uint8* bytes) {
    return static_cast<Uint32>(bytes[0]) | static_cast<Uint32>(bytes[1]) << 8 |
           static_cast<Uint32>(bytes[2]) << 16 | static_cast<Uint32>(bytes[3]) << 24;
}

// Where the samples of a RIFF WAVE file begin: after its "data" chunk's
// header; -1 when there is no such chunk.
Sint64 findSamples(SDL_RWops* file) {
    Uint8 header[12];
    if (SDL_RWread(file, header, 1, sizeof header) != sizeof header || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        return -1;
    }
    const Sint64 end = SDL_RWsize(file);
    Sint64 at = sizeof header;
    while (at + 8 <= end) {
        Uint8 chunk[8];
        if (SDL_RWseek(file, at, RW_SEEK_SET) < 0 || SDL_RWread(file, chunk, 1, sizeof chunk) != sizeof chunk) break;
        if (std::memcmp(chunk, "data", 4) == 0) return at + 8;
        const Uint32 size = readLittleEndian32(chunk + 4);
        at += 8 + static_cast<Sint64>(size) + (size & 1u);
    }
    return -1;
}

// The file opened on its samples, when they are byte for byte those that SDL
// read from it: what is read later is then what the load checked.
std::unique_ptr<SoundDecoder> openSamplesOf(const char* path, const Uint8* wave, Uint32 bytes, int channels) {
    auto reader = std::make_unique<SoundDecoder>();
    reader->file.reset(SDL_RWFromFile(path, "rb"));
    if (reader->file == nullptr) return nullptr;
    reader->dataStart = findSamples(reader->file.get());
    if (reader->dataStart < 0 || SDL_RWseek(reader->file.get(), reader->dataStart, RW_SEEK_SET) < 0) return nullptr;
    std::vector<Uint8> block(kBlockFrames * sizeof(Sint16) * static_cast<std::size_t>(channels));
    for (Uint32 done = 0; done < bytes;) {
        const std::size_t size = std::min<std::size_t>(block.size(), bytes - done);
        if (SDL_RWread(reader->file.get(), block.data(), 1, size) != size ||
            std::memcmp(block.data(), wave + done, size) != 0) {
            return nullptr;
        }
        done += static_cast<Uint32>(size);
    }
    reader->channels = channels;
    return reader;
}

// The kept block that holds the frame, read from the file into the one used
// longest ago where none does. What the file no longer gives is silence.
const SoundDecoder::Block& blockHolding(SoundDecoder& reader, const SoundSamples& sound, Uint32 frame) {
    const Uint32 first = frame - frame % kBlockFrames;
    auto block = std::find_if(reader.blocks.begin(), reader.blocks.end(),
                              [first](const SoundDecoder::Block& kept) { return kept.first == first; });
    if (block == reader.blocks.end()) {
        block = std::min_element(reader.blocks.begin(), reader.blocks.end(),
                                 [](const SoundDecoder::Block& one, const SoundDecoder::Block& other) {
                                     return one.lastUse < other.lastUse;
                                 });
        const std::size_t channels = static_cast<std::size_t>(reader.channels);
        const Uint32 frames = std::min(kBlockFrames, sound.frames - first);
        block->samples.assign(frames * channels, 0);
        const Sint64 at = reader.dataStart + static_cast<Sint64>(first) * static_cast<Sint64>(channels * sizeof(Sint16));
        if (SDL_RWseek(reader.file.get(), at, RW_SEEK_SET) >= 0) {
            SDL_RWread(reader.file.get(), block->samples.data(), sizeof(Sint16), block->samples.size());
        }
        block->first = first;
    }
    block->lastUse = ++reader.uses;
    return *block;
}

}  // namespace

bool soundDeviceOpensAtStart() { return true; }

bool soundMixesOnItsOwnThread() { return true; }

// The length is the file's own, before the conversion to the device's rate.
bool loadSoundSamples(const char* path, SoundSamples& into) {
    SDL_AudioSpec spec;
    Uint8* read = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path, &spec, &read, &bytes) == nullptr) return false;
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wave(read, SDL_FreeWAV);
    const Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8u * spec.channels;
    if (frameBytes == 0) return false;
    bytes -= bytes % frameBytes;
    into.length = {static_cast<int>(bytes / frameBytes), spec.freq};
    if (bytes > kLongestKeptBytes && spec.format == AUDIO_S16SYS && spec.channels == mixingChannels() &&
        spec.freq == mixingFrequency()) {
        into.decoder = openSamplesOf(path, wave.get(), bytes, spec.channels);
        if (into.decoder != nullptr) {
            into.frames = bytes / frameBytes;
            return into.frames > 0;
        }
    }
    SDL_AudioCVT conversion;
    if (SDL_BuildAudioCVT(&conversion, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(mixingChannels()), mixingFrequency()) < 0) {
        return false;
    }
    conversion.len = static_cast<int>(bytes);
    std::vector<Uint8> converted(static_cast<std::size_t>(conversion.len) *
                                 static_cast<std::size_t>(conversion.len_mult));
    std::copy(wave.get(), wave.get() + conversion.len, converted.begin());
    conversion.buf = converted.data();
    if (SDL_ConvertAudio(&conversion) != 0) return false;
    const auto* first = reinterpret_cast<const Sint16*>(converted.data());
    into.samples.assign(first, first + static_cast<std::size_t>(conversion.len_cvt) / sizeof(Sint16));
    into.frames = static_cast<Uint32>(into.samples.size() / static_cast<std::size_t>(mixingChannels()));
    into.decoded = into.frames;
    return into.frames > 0;
}

const Sint16* soundFramesAt(SoundSamples& sound, Uint32 position, Uint32 wanted, Uint32& ready) {
    ready = 0;
    if (position >= sound.frames) return nullptr;
    if (sound.decoder == nullptr) {
        ready = std::min(wanted, sound.frames - position);
        return sound.samples.data() + static_cast<std::size_t>(position) * static_cast<std::size_t>(mixingChannels());
    }
    const SoundDecoder::Block& block = blockHolding(*sound.decoder, sound, position);
    const Uint32 offset = position - block.first;
    const std::size_t channels = static_cast<std::size_t>(sound.decoder->channels);
    ready = std::min(wanted, static_cast<Uint32>(block.samples.size() / channels) - offset);
    return block.samples.data() + offset * channels;
}

bool soundFrameReady(const SoundSamples& sound, Uint32 position) {
    if (sound.decoder == nullptr) return position < sound.frames;
    const Uint32 first = position - position % kBlockFrames;
    return std::any_of(sound.decoder->blocks.begin(), sound.decoder->blocks.end(),
                       [first](const SoundDecoder::Block& kept) { return kept.first == first; });
}

}  // namespace kit::sdl
