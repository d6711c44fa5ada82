#pragma once
// Draws nothing, plays nothing, reads no device: tests, bots and servers. Its clock is
// simulated and moves only when told to; its audio device records what is played.
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/headless/RecordingAudioDevice.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Vec2 screenSize = {1920, 1080}) : screen_(screenSize) {}
    void pollEvents(std::vector<PointerInput>&, std::vector<KeyInput>&, std::vector<TextEdit>&, bool&) override {}
    float takeWheel() override {
        const float turned = wheel_;
        wheel_ = 0;
        return turned;
    }
    // The mouse wheel turned by `notches` before the next frame.
    void turnWheel(float notches) { wheel_ += notches; }
    Renderer* renderer() override { return nullptr; }
    AudioDevice& audio() override { return audio_; }
    RecordingAudioDevice& silentAudio() { return audio_; }
    Vec2 screenSize() const override { return screen_; }
    // A desktop monitor's density, so that layouts read a plain value.
    float screenDpi() const override { return 96.0f; }
    void setScreenSize(Vec2 s) { screen_ = s; }
    double clockSeconds() override { return clock_; }
    void advanceClock(double seconds) { clock_ += seconds; }
    // Kept as a flag, so that tests see what a window would have done.
    void toggleFullscreen() override { fullscreen_ = !fullscreen_; }
    bool fullscreen() const { return fullscreen_; }
    // No browser here: the addresses are kept, so that tests see which page would have opened.
    bool openUrl(const std::string& url) override {
        requestedUrls_.push_back(url);
        return false;
    }
    const std::vector<std::string>& requestedUrls() const { return requestedUrls_; }
    void allowScreenSleep(bool allowed) override { screenSleepAllowed_ = allowed; }
    bool screenSleepAllowed() const { return screenSleepAllowed_; }

private:
    Vec2 screen_;
    double clock_ = 0;
    bool fullscreen_ = false;
    float wheel_ = 0;
    std::vector<std::string> requestedUrls_;
    bool screenSleepAllowed_ = false;
    RecordingAudioDevice audio_{clock_};
};

}  // namespace engine
