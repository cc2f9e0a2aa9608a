// The desktop's sounds are WAVs, read whole at load: nothing to decode later.
#include "platform/kit_sdl.h"

namespace kit::sdl {

bool loadSoundSamples(const char* path, SoundSamples& into) { return loadWholeSound(path, into); }

void decodeSoundTo(SoundSamples&, Uint32) {}

}  // namespace kit::sdl
