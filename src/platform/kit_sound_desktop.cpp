// The desktop's sounds are WAVs, read whole at load: nothing to decode later.
// Its sound device opens with the window.
#include "platform/kit_sdl.h"

namespace kit::sdl {

bool soundDeviceOpensAtStart() { return true; }

bool loadSoundSamples(const char* path, SoundSamples& into) { return loadWholeSound(path, into); }

void decodeSoundTo(SoundSamples&, Uint32) {}

}  // namespace kit::sdl
