#include "platform/sdl/SdlLibrary.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

namespace {
// Linux shows its GPUs as device nodes; without one, GL runs in software and loses to SDL's own
// software renderer. Other systems are taken to have one.
bool hasGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    return std::filesystem::exists("/dev/dri", error) || std::filesystem::exists("/dev/nvidia0", error);
#else
    return true;
#endif
}
}  // namespace

SdlLibrary::SdlLibrary(bool offscreen, bool software) {
    if (offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
        // Draw into the driver's own framebuffer instead of probing for a GPU to present with.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    }
    if (software || (!offscreen && !hasGpu())) {
        // Asked for, or the only renderer that isn't a slower software GL; the window is drawn
        // through X shared memory instead of a GL context, which takes a tenth of a second to load.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", software ? SDL_HINT_OVERRIDE : SDL_HINT_NORMAL);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_NORMAL);
    }
    // The phone's back button arrives as a key instead of closing the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL couldn't start its video: ") + SDL_GetError());
    if (TTF_Init() != 0) {
        const std::string reason = TTF_GetError();
        SDL_Quit();
        throw std::runtime_error("SDL_ttf couldn't start: " + reason);
    }
}

SdlLibrary::~SdlLibrary() {
    if (leaveRunning_) return;
    TTF_Quit();
    SDL_Quit();
}

std::string SdlLibrary::executableDir() {
    char* path = SDL_GetBasePath();
    if (!path) return {};
    std::string dir(path);
    SDL_free(path);
    return dir;
}

}  // namespace engine
