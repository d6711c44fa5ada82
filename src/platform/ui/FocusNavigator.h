#pragma once
// Keyboard focus on every screen. The engine owns one navigator and feeds it the frame's keys
// and pointer events, so that no scene wires anything: the focus stops are found on screen each
// time they are needed. A stop is a button, slider or input field that is active, interactable
// and reachable by the pointer (the raycaster hits it at one of a few points of its rectangle,
// so a control under a dialog or in a blocked group is skipped), or a FocusTarget of the game.
//
// Tab and Shift+Tab step through the stops in reading order (rows top to bottom, each row left
// to right); an arrow moves to the nearest stop in its direction (left and right change a
// focused slider); Return and Space activate the focused stop as a click would. A focused input
// field takes typed text, so its own keys (Return applies) go to it and only Tab leaves it.
// Escape is left to the scenes: it is their back key.
//
// The cue (the ring, or a target's own cursor) appears once a navigation key is used and hides
// at the next pointer move or press; a press on a control also moves the focus there. When the
// focused stop is covered (a dialog opened over it) the focus goes to the first stop of what
// covers it; when it is gone, back to the most recent stop focused before that is still there.
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/InputEvent.h"

namespace engine {

class EventSystem;
class GameObject;

class FocusNavigator {
public:
    // The pointer id of the clicks the keyboard makes.
    static constexpr int kKeyboardPointer = -1;

    explicit FocusNavigator(EventSystem& events) : events_(events) {}

    // The running engine's navigator; null when there is none.
    static FocusNavigator* current();

    void keyDown(Key key);
    void pointer(const PointerInput& p);
    // After the frame's work: moves a focus that was covered or went away.
    void refresh();

    bool cueShown() const { return shown_; }
    GameObject* focused() const { return focus_.get(); }

    struct Ring {
        Rect rect;    // the focused control's screen rectangle
        float scale;  // output pixels per reference pixel of its canvas
    };
    // The ring to draw around the focused control; none while the cue is hidden or the focus
    // is on a target (it draws its own).
    std::optional<Ring> ring() const;

private:
    struct Stop {
        GameObject* object;
        Rect rect;
    };

    std::vector<Stop> stops() const;  // the reachable stops in reading order
    bool reachable(GameObject& object) const;
    bool uiReachable(GameObject& object) const;
    GameObject* controlAt(Vec2 screen) const;
    void recover(Key key);
    GameObject* replacement(const std::vector<Stop>& all, GameObject* lost) const;
    GameObject* firstOfCover(const std::vector<Stop>& all, GameObject& covered) const;
    GameObject* fromHistory(const std::vector<Stop>& all) const;
    void step(int direction);
    void arrow(GameObject& from, Key key);
    void activate(GameObject& object);
    void setFocus(GameObject* object);
    void setShown(bool shown);

    EventSystem& events_;
    Ref<GameObject> focus_;
    std::vector<Ref<GameObject>> history_;  // earlier focus, the most recent last
    bool shown_ = false;
    bool pointerSeen_ = false;
    Vec2 lastPointer_;
};

}  // namespace engine
