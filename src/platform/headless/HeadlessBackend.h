#pragma once
// Draws nothing, plays nothing, reads no device: tests, bots and servers. Its clock is
// simulated and moves only when told to.
#include "platform/audio/AudioDevice.h"
#include "platform/backend/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Vec2 screenSize = {1920, 1080}) : screen_(screenSize) {}
    void pollEvents(std::vector<PointerInput>&, std::vector<KeyInput>&, std::vector<TextEdit>&, bool&) override {}
    Renderer* renderer() override { return nullptr; }
    AudioDevice& audio() override { return audio_; }
    SilentAudioDevice& silentAudio() { return audio_; }
    Vec2 screenSize() const override { return screen_; }
    void setScreenSize(Vec2 s) { screen_ = s; }
    double clockSeconds() override { return clock_; }
    void advanceClock(double seconds) { clock_ += seconds; }

private:
    Vec2 screen_;
    SilentAudioDevice audio_;
    double clock_ = 0;
};

}  // namespace engine
