#include "platform/sdl/SdlLibrary.h"

#include <stdexcept>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

SdlLibrary::SdlLibrary(bool offscreen) {
    if (offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
        // Draw into the driver's own framebuffer instead of probing for a GPU to present with.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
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
