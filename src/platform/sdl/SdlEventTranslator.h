#pragma once
// Turns SDL events into the engine's one pointer stream and its keys. The mouse is finger 0;
// touches take the lowest free finger id, so a phone's first finger is also 0. SDL's mouse
// events made up from touches (and touches made up from the mouse) are dropped, else each
// tap would arrive twice.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

union SDL_Event;

namespace engine {

// What the event asks of a focused text field.
struct TextEdit {
    std::string typed;  // UTF-8; empty for a backspace
    bool backspace = false;
};

struct TranslatedInput {
    std::vector<PointerInput>& pointers;
    std::vector<KeyInput>& keys;
    std::vector<TextEdit>& edits;
    bool& quit;
};

class SdlEventTranslator {
public:
    // Output pixels per window coordinate (above 1 on a high-density screen), and the output size
    // that touch positions (0..1) are scaled to.
    void setScale(Vec2 pixelsPerPoint, Vec2 outputSize);
    void translate(const SDL_Event& event, TranslatedInput out);

private:
    static constexpr int kMaxFingers = 10;

    void mouseButton(const SDL_Event& event, TranslatedInput& out);
    void mouseMotion(const SDL_Event& event, TranslatedInput& out) const;
    void finger(const SDL_Event& event, TranslatedInput& out);
    static void key(const SDL_Event& event, TranslatedInput& out);
    int fingerSlot(std::int64_t sdlFinger, bool claim);

    Vec2 pixelsPerPoint_{1, 1};
    Vec2 outputSize_{1, 1};
    bool mouseDown_ = false;
    std::array<std::optional<std::int64_t>, kMaxFingers> fingers_{};
};

}  // namespace engine
