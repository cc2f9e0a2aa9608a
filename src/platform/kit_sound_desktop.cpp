// The desktop's sounds are WAVs, read whole at load: nothing to decode later.
// Its sound device opens with the window.
#include <SDL_mixer.h>

#include "platform/kit_sdl.h"

namespace kit::sdl {

bool soundDeviceOpensAtStart() { return true; }

bool soundMixesOnItsOwnThread() { return true; }

// Read and converted to the mixer's format at once by SDL_mixer.
bool loadSoundSamples(const char* path, SoundSamples& into) {
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (chunk == nullptr) return false;
    const auto* first = reinterpret_cast<const Sint16*>(chunk->abuf);
    into.samples.assign(first, first + chunk->alen / sizeof(Sint16));
    Mix_FreeChunk(chunk);
    into.frames = static_cast<Uint32>(into.samples.size() / static_cast<std::size_t>(mixingChannels()));
    into.decoded = into.frames;
    return into.frames > 0;
}

void decodeSoundTo(SoundSamples&, Uint32) {}

}  // namespace kit::sdl
