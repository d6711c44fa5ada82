/*
 * Ties SDL's window, renderer, sound and input together behind the backend interface. Each
 * pollEvents call first brings text input and the translator's scale up to date, then drains SDL's
 * queue through the translator. For a quick exit, leaveToSystemAtExit has to run before the
 * destructor, which then may give up the audio device instead of waiting for its probe thread.
 */
#include "platform/sdl/SdlBackend.h"

#include <stdexcept>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "platform/core/Runtime.h"
#include "platform/input/EventSystem.h"

namespace engine {

namespace {

constexpr float kDefaultDpi = 160.0f;

WindowPtr createWindow(const SdlBackendOptions& o) {
    const Uint32 flags = o.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    WindowPtr window(
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags));
    if (!window) throw std::runtime_error(std::string("SDL couldn't open a window: ") + SDL_GetError());
    return window;
}

}  // namespace

// Members are built in the order the class declares them: options_ takes over the parameter first,
// so the later initialisers must read options_ and not the moved-from argument.
SdlBackend::SdlBackend(SdlBackendOptions options)
    : options_(std::move(options)),
      library_(options_.offscreen, options_.software),
      window_(createWindow(options_)),
      renderer_(std::make_unique<SdlRenderer>(*window_, options_.offscreen)),
      audio_(std::make_unique<SdlAudioDevice>()),
      clockStart_(SDL_GetPerformanceCounter()) {
    const Vec2 size = screenSize();
    spdlog::info("SDL {} video, output {}x{} pixels", SDL_GetCurrentVideoDriver(), size.x, size.y);
    if (!SDL_RenderTargetSupported(SDL_GetRenderer(window_.get())))
        spdlog::info("The renderer draws into no texture: the ground is drawn again every frame");
}

namespace {
// A sound device whose probe was still running at the process's end: kept reachable until the
// process ends with its thread.
SdlAudioDevice* leftToTheProbe = nullptr;
}  // namespace

SdlBackend::~SdlBackend() {
    // abandonIfProbing is true only after leaveToSystemAtExit and while the probe still runs.
    // Releasing the pointer then skips the device's destructor, which would join that thread.
    if (audio_ && audio_->abandonIfProbing()) leftToTheProbe = audio_.release();
}

void SdlBackend::leaveToSystemAtExit() {
    audio_->leaveOpenAtExit();
    library_.leaveRunningAtExit();
}

double SdlBackend::clockSeconds() {
    // Ticks are subtracted as integers before the conversion, so a large counter value costs no
    // precision.
    return static_cast<double>(SDL_GetPerformanceCounter() - clockStart_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::allowScreenSleep(bool allowed) {
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

Vec2 SdlBackend::pixelsPerPoint() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    const Vec2 pixels = screenSize();
    // A window 1280 points wide with 2560 pixels of output gives 2; a zero size gives 1 instead of
    // a division by zero.
    return {w > 0 ? pixels.x / static_cast<float>(w) : 1.0f, h > 0 ? pixels.y / static_cast<float>(h) : 1.0f};
}

float SdlBackend::screenDpi() const {
    float dpi = 0;
    if (options_.offscreen ||
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_.get()), &dpi, nullptr, nullptr) != 0 || dpi <= 0)
        return kDefaultDpi;
    // Scaled by the horizontal ratio alone: 110 at two pixels per point gives 220.
    return dpi * pixelsPerPoint().x;
}

void SdlBackend::pollEvents(std::vector<PointerInput>& pointers, std::vector<KeyInput>& keys,
                            std::vector<TextEdit>& edits, bool& quit) {
    followTextFocus();
    // Set before the loop, so that this batch's events are translated with the window's present
    // size.
    translator_.setScale(pixelsPerPoint(), screenSize());
    SDL_Event event;
    while (SDL_PollEvent(&event)) translator_.translate(event, pointers, keys, edits, quit);
}

void SdlBackend::toggleFullscreen() {
    if (options_.offscreen) return;
    // The mask includes the plain fullscreen bit, so either kind of fullscreen counts and switches
    // back to windowed.
    const bool isFullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_.get(), isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        spdlog::warn("The window couldn't switch to {}: {}", isFullscreen ? "windowed" : "fullscreen", SDL_GetError());
}

bool SdlBackend::openUrl(const std::string& url) {
    if (options_.offscreen) return false;
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    spdlog::warn("The browser couldn't be started: {}", SDL_GetError());
    return false;
}

// The on-screen keyboard shows while the selected object takes text.
void SdlBackend::followTextFocus() {
    // With no runtime or no event system, text counts as not wanted.
    const EventSystem* events = Runtime::exists() ? Runtime::current().service<EventSystem>() : nullptr;
    const bool wanted = events && events->wantsText();
    // Runs at every poll, so SDL is called only when the state has to change.
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace engine
