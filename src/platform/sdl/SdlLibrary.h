#pragma once
// SDL and SDL_ttf, started for the lifetime of the backend. Offscreen, SDL is told to use its
// offscreen video driver and the software renderer, whose pixels are the same on every machine;
// in a window the software renderer is used when asked for (`software`) or when no other works.
#include <string>

namespace engine {

class SdlLibrary {
public:
    // Throws std::runtime_error when the video subsystem cannot start.
    SdlLibrary(bool offscreen, bool software);
    ~SdlLibrary();
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    // At the process's end: the system frees what SDL holds faster than SDL_Quit does.
    void leaveRunningAtExit() { leaveRunning_ = true; }

    // The folder of the running executable (needs no started SDL); empty when the system can't tell.
    static std::string executableDir();

private:
    bool leaveRunning_ = false;
};

}  // namespace engine
