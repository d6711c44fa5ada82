#pragma once
// Turns SDL events into the engine's one pointer stream and its keys. The mouse is finger 0;
// touches take the lowest free finger id, so a phone's first finger is also 0. SDL's mouse
// events made up from touches (and touches made up from the mouse) are dropped, else each
// tap would arrive twice.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/input/TextEdit.h"

union SDL_Event;

namespace engine {

class SdlEventTranslator {
public:
    // Output pixels per window coordinate (above 1 on a high-density screen), and the output size
    // that touch positions (0..1) are scaled to.
    void setScale(Vec2 pixelsPerPoint, Vec2 outputSize);
    // The wheel's notches translated since the last call.
    float takeWheel();
    // Appends what the event means; quit is set by a request to close.
    void translate(const SDL_Event& event, std::vector<PointerInput>& pointers, std::vector<KeyInput>& keys,
                   std::vector<TextEdit>& edits, bool& quit);

private:
    static constexpr int kMaxFingers = 10;

    void mouseButton(const SDL_Event& event, std::vector<PointerInput>& pointers);
    void mouseMotion(const SDL_Event& event, std::vector<PointerInput>& pointers) const;
    void finger(const SDL_Event& event, std::vector<PointerInput>& pointers);
    static void key(const SDL_Event& event, std::vector<KeyInput>& keys, std::vector<TextEdit>& edits);
    // Tab (Shift+Tab) and the arrows; none for other keys.
    static std::optional<Key> navigationKey(int sym, unsigned modifiers);
    int fingerSlot(std::int64_t sdlFinger, bool claim);

    Vec2 pixelsPerPoint_{1, 1};
    Vec2 outputSize_{1, 1};
    bool mouseDown_ = false;
    float wheel_ = 0;
    std::array<std::optional<std::int64_t>, kMaxFingers> fingers_{};
};

}  // namespace engine
