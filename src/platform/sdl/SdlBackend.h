#pragma once
// The real platform: an SDL2 window (or an offscreen surface), SDL_mixer sound, mouse, touch and
// keys, and the performance counter as the clock.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SdlEventTranslator.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/SdlRenderer.h"

namespace engine {

struct SdlBackendOptions {
    int width = 1280;  // window points, or pixels offscreen
    int height = 720;
    bool offscreen = false;  // no window: frames are read back for pixels and screenshots
    bool software = false;   // SDL's software renderer in a window too (as SDL_RENDER_DRIVER=software)
    std::string title = "Artillery Battle";
};

class SdlBackend : public Backend {
public:
    // Throws std::runtime_error when no window or renderer can be made.
    explicit SdlBackend(SdlBackendOptions options = {});
    ~SdlBackend() override;

    void pollEvents(std::vector<PointerInput>& pointers, std::vector<KeyInput>& keys, std::vector<TextEdit>& edits,
                    bool& quit) override;
    Renderer* renderer() override { return renderer_.get(); }
    AudioDevice& audio() override { return *audio_; }
    Vec2 screenSize() const override { return renderer_->outputSize(); }
    float screenDpi() const override;
    // Fullscreen at the desktop's resolution, so that nothing changes the display's mode.
    float takeWheel() override { return translator_.takeWheel(); }
    void toggleFullscreen() override;
    // The desktop's browser; offscreen nobody would see the page, so nothing is opened.
    bool openUrl(const std::string& url) override;
    double clockSeconds() override;
    void allowScreenSleep(bool allowed) override;

    SdlRenderer& sdlRenderer() { return *renderer_; }
    bool offscreen() const { return options_.offscreen; }
    // Called once the game is done, when the process ends with the backend: leaves the sound
    // device and SDL to the system, whose clean-up is quicker than theirs.
    void leaveToSystemAtExit();

private:
    Vec2 pixelsPerPoint() const;
    void followTextFocus();

    SdlBackendOptions options_;
    SdlLibrary library_;  // first in, last out: everything below needs SDL running
    WindowPtr window_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudioDevice> audio_;
    SdlEventTranslator translator_;
    std::uint64_t clockStart_;
};

}  // namespace engine
