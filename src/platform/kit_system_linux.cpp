// The Linux desktop: which renderer is worth having.
#include <cstring>
#include <filesystem>

#include "platform/kit_sdl.h"

namespace kit::sdl {

namespace {

// Mesa's software GL: drawing through it costs far more than SDL's own
// software renderer does.
bool isSoftwareGl() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    const unsigned char* name = getString(kGlRenderer);
    if (name == nullptr) return false;
    const char* text = reinterpret_cast<const char*>(name);
    return std::strstr(text, "llvmpipe") != nullptr || std::strstr(text, "softpipe") != nullptr ||
           std::strstr(text, "swrast") != nullptr;
}

}  // namespace

void prepareVideo() {}

// Hardware GL needs a device node; without one, GL could only be Mesa's
// software rasteriser, and there is no point loading it to find that out.
bool mayHaveGpu() {
    std::error_code error;
    return std::filesystem::exists("/dev/dri", error) || std::filesystem::exists("/dev/nvidiactl", error);
}

bool rendersInSoftware(const SDL_RendererInfo& info) {
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (std::strncmp(info.name, "opengl", 6) == 0 && isSoftwareGl());
}

}  // namespace kit::sdl

#if defined(__SANITIZE_ADDRESS__)
// SDL unloads libdbus at shutdown without letting it free its own globals
// (dbus_shutdown is unsafe for a library to call), which the leak checker of
// our sanitizer builds would blame on us.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
