#pragma once
// A platform backend: the window (or none), input, audio and the clock.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputEvent.h"
#include "platform/input/TextEdit.h"

namespace engine {

class Renderer;
class AudioDevice;

class Backend : public Screen {
public:
    ~Backend() override = default;
    // Appends what happened since the last call; sets quit when the window was closed.
    virtual void pollEvents(std::vector<PointerInput>& pointers, std::vector<KeyInput>& keys,
                            std::vector<TextEdit>& edits, bool& quit) = 0;
    // Mouse wheel notches turned since the last call, away from the user positive; 0 without a wheel.
    virtual float takeWheel() { return 0; }
    virtual Renderer* renderer() = 0;  // null: nothing is drawn
    virtual AudioDevice& audio() = 0;
    Vec2 screenSize() const override = 0;
    virtual float screenDpi() const { return 160.0f; }
    // Switches a window between fullscreen and windowed; without a window there is nothing to do.
    virtual void toggleFullscreen() {}
    // Hands a web address to the device's browser; false where there is none to hand it to.
    virtual bool openUrl(const std::string&) { return false; }
    // Seconds from an arbitrary origin, monotonic.
    virtual double clockSeconds() = 0;
    // Whether the screen may dim and sleep as the system's setting says, or stays on.
    virtual void allowScreenSleep(bool) {}
};

}  // namespace engine
