// The desktop's sounds are WAVs, read whole at load and converted to the
// mixer's format as SDL_mixer would convert them: nothing to decode later.
// Its sound device opens with the window.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/kit_sdl.h"

namespace kit::sdl {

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
    SDL_AudioCVT conversion;
    if (frameBytes == 0 || SDL_BuildAudioCVT(&conversion, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                             static_cast<Uint8>(mixingChannels()), mixingFrequency()) < 0) {
        return false;
    }
    conversion.len = static_cast<int>(bytes - bytes % frameBytes);
    std::vector<Uint8> converted(static_cast<std::size_t>(conversion.len) *
                                 static_cast<std::size_t>(conversion.len_mult));
    std::copy(wave.get(), wave.get() + conversion.len, converted.begin());
    conversion.buf = converted.data();
    if (SDL_ConvertAudio(&conversion) != 0) return false;
    const auto* first = reinterpret_cast<const Sint16*>(converted.data());
    into.samples.assign(first, first + static_cast<std::size_t>(conversion.len_cvt) / sizeof(Sint16));
    into.frames = static_cast<Uint32>(into.samples.size() / static_cast<std::size_t>(mixingChannels()));
    into.decoded = into.frames;
    into.length = {static_cast<int>(bytes / frameBytes), spec.freq};
    return into.frames > 0;
}

void decodeSoundTo(SoundSamples&, Uint32) {}

}  // namespace kit::sdl
