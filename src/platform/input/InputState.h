#pragma once
// The polled key and pointer state of one engine, kept by its event system and read through
// Input. Edges (down, up, ended touches) last for the frame they happened in.
#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"

namespace engine {

class InputState {
public:
    // Ends the last frame: ended touches go, held ones become stationary, key edges clear.
    void beginFrame();
    void recordKey(const KeyInput& k);
    void recordPointer(const PointerInput& p);
    void recordWheel(float notches) { wheel_ += notches; }
    float wheel() const { return wheel_; }

    bool keyDown(Key k) const { return key(k).down; }
    bool keyHeld(Key k) const { return key(k).held; }
    bool keyUp(Key k) const { return key(k).up; }
    // Whether the key was pressed this frame; what reads it afterwards this frame sees no press.
    bool takeKeyDown(Key k) {
        const bool down = key(k).down;
        keys_[static_cast<std::size_t>(k)].down = false;
        return down;
    }
    const std::vector<Touch>& touches() const { return touches_; }
    bool primaryHeld() const { return primaryHeld_; }
    bool primaryDown() const { return primaryDown_; }
    bool primaryUp() const { return primaryUp_; }
    Vec2 primaryPosition() const { return primaryPosition_; }

private:
    struct KeyFlags {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::R) + 1;

    const KeyFlags& key(Key k) const { return keys_[static_cast<std::size_t>(k)]; }
    void recordTouch(const PointerInput& p);
    void recordPrimary(const PointerInput& p);

    std::array<KeyFlags, kKeyCount> keys_{};
    std::vector<Touch> touches_;
    Vec2 primaryPosition_;
    bool primaryHeld_ = false;
    bool primaryDown_ = false;
    bool primaryUp_ = false;
    float wheel_ = 0;
};

}  // namespace engine
