#pragma once
// SDL and SDL_ttf, started for the lifetime of the backend. Offscreen, SDL is told to use its
// offscreen video driver and the software renderer, whose pixels are the same on every machine.
#include <string>

namespace engine {

class SdlLibrary {
public:
    // Throws std::runtime_error when the video subsystem cannot start.
    explicit SdlLibrary(bool offscreen);
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // The folder of the running executable (needs no started SDL); empty when the system can't tell.
    static std::string executableDir();
};

}  // namespace engine
