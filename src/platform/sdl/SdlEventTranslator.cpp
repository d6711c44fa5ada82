/*
 * Sorts SDL events, one per call, into lists the caller owns. translate picks a helper by event
 * type, and the helper appends at most one entry, so the lists keep the order of arrival. The
 * wheel takes another path: its turns add up in a member until takeWheel collects and zeroes them.
 * Between calls the object also remembers the scale, whether the left button is held and which
 * finger owns which id.
 */
#include "platform/sdl/SdlEventTranslator.h"

#include <SDL.h>

namespace engine {

// Read afresh for each event, so a change affects only events translated later. Until the first
// call both are 1: mouse positions stay in window coordinates and touches within 0..1.
void SdlEventTranslator::setScale(Vec2 pixelsPerPoint, Vec2 outputSize) {
    pixelsPerPoint_ = pixelsPerPoint;
    outputSize_ = outputSize;
}

void SdlEventTranslator::translate(const SDL_Event& event, std::vector<PointerInput>& pointers,
                                   std::vector<KeyInput>& keys, std::vector<TextEdit>& edits, bool& quit) {
    switch (event.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouseButton(event, pointers); break;
    case SDL_MOUSEMOTION: mouseMotion(event, pointers); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: finger(event, pointers); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(event, keys, edits); break;
    case SDL_TEXTINPUT: edits.push_back({event.text.text, false}); break;
    case SDL_MOUSEWHEEL:
        // SDL reports a flipped wheel with its sign reversed, so negating restores the usual
        // direction. Opposite turns cancel: 2 then -1 before a takeWheel leaves 1.
        wheel_ += static_cast<float>(
            event.wheel.direction == static_cast<Uint32>(SDL_MOUSEWHEEL_FLIPPED) ? -event.wheel.y : event.wheel.y);
        break;
    default: break;
    }
}

float SdlEventTranslator::takeWheel() {
    const float turned = wheel_;
    wheel_ = 0;
    return turned;
}

void SdlEventTranslator::mouseButton(const SDL_Event& event, std::vector<PointerInput>& pointers) {
    const SDL_MouseButtonEvent& b = event.button;
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // A repeated press or a release without a press adds nothing, so the mouse's Began and Ended
    // alternate.
    if (down == mouseDown_) return;
    mouseDown_ = down;
    // At 2 pixels per point, a click at (100, 50) lands on (200, 100).
    const Vec2 at{static_cast<float>(b.x) * pixelsPerPoint_.x, static_cast<float>(b.y) * pixelsPerPoint_.y};
    pointers.push_back({0, down ? PointerPhase::Began : PointerPhase::Ended, at});
}

// The mouse moves the pointer with or without a held button: unlike a finger, it hovers.
void SdlEventTranslator::mouseMotion(const SDL_Event& event, std::vector<PointerInput>& pointers) const {
    const SDL_MouseMotionEvent& m = event.motion;
    if (m.which == SDL_TOUCH_MOUSEID) return;
    const Vec2 at{static_cast<float>(m.x) * pixelsPerPoint_.x, static_cast<float>(m.y) * pixelsPerPoint_.y};
    pointers.push_back({0, PointerPhase::Moved, at});
}

void SdlEventTranslator::finger(const SDL_Event& event, std::vector<PointerInput>& pointers) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    // Only a touch down may claim a slot. An eleventh finger gets -1, and its later motion and
    // lift are dropped too, even if a slot has come free.
    const int id = fingerSlot(f.fingerId, event.type == SDL_FINGERDOWN);
    if (id < 0) return;
    PointerPhase phase = PointerPhase::Moved;
    if (event.type == SDL_FINGERDOWN) phase = PointerPhase::Began;
    if (event.type == SDL_FINGERUP) {
        phase = PointerPhase::Ended;
        // The id was already taken above, so Ended still carries it while the next finger down can
        // reuse the slot.
        fingers_[static_cast<std::size_t>(id)].reset();
    }
    pointers.push_back({id, phase, {f.x * outputSize_.x, f.y * outputSize_.y}});
}

int SdlEventTranslator::fingerSlot(std::int64_t sdlFinger, bool claim) {
    // Known fingers come first, so a finger keeps its id while others lift. Empty slots equal no
    // finger, not even one numbered 0.
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[static_cast<std::size_t>(i)] == sdlFinger) return i;
    if (!claim) return -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        auto& slot = fingers_[static_cast<std::size_t>(i)];
        if (!slot) {
            slot = sdlFinger;
            return i;
        }
    }
    return -1;
}

void SdlEventTranslator::key(const SDL_Event& event, std::vector<KeyInput>& keys, std::vector<TextEdit>& edits) {
    const SDL_KeyboardEvent& k = event.key;
    const bool down = event.type == SDL_KEYDOWN;
    if (k.keysym.sym == SDLK_BACKSPACE) {
        // Handled ahead of the repeat check, so holding the key keeps deleting.
        if (down) edits.push_back({"", true});
        return;
    }
    if (const std::optional<Key> nav = navigationKey(k.keysym.sym, k.keysym.mod)) {
        // Held down, these repeat as a desktop does: the focus or the cursor keeps moving.
        keys.push_back({*nav, down});
        return;
    }
    // The keys below act once per press: a held F11 sends a single down.
    if (k.repeat) return;
    switch (k.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: keys.push_back({Key::Back, down}); break;
    case SDLK_SPACE: keys.push_back({Key::Space, down}); break;
    case SDLK_F11: keys.push_back({Key::Fullscreen, down}); break;
    case SDLK_r: keys.push_back({Key::R, down}); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: keys.push_back({(k.keysym.mod & KMOD_ALT) != 0 ? Key::Fullscreen : Key::Return, down}); break;
    default: break;
    }
}

std::optional<Key> SdlEventTranslator::navigationKey(int sym, unsigned modifiers) {
    switch (sym) {
    // The mask holds both Shift bits, so either key counts, whatever other modifiers are on.
    case SDLK_TAB: return (modifiers & KMOD_SHIFT) != 0 ? Key::ShiftTab : Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return std::nullopt;
    }
}

}  // namespace engine
