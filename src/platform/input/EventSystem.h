#pragma once
// Routes the pointer to the topmost target: UI first (last sibling on top, input groups that
// block), then 2D colliders by draw order; keeps per-frame key state.
//
// Per pointer: a press goes to the pointer-down handler bubbling from the hit; moves send
// enter/exit as the object under the pointer changes, and past the drag threshold begin drag
// and drag to the drag handler of the press; a release sends pointer up (to the pressed
// object), then click (same click handler as at the press, and no drag began), then drop (to
// the object under the pointer, after a drag), then end drag.
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputState.h"
#include "platform/input/PointerHandlers.h"
#include "platform/input/Raycaster.h"
#include "platform/input/TextEdit.h"

namespace engine {

class EventSystem {
public:
    // Screen pixels a pressed pointer must move before a drag begins.
    static constexpr float kDragThreshold = 10.0f;

    EventSystem();
    ~EventSystem();
    // The screen size is read from the backend where it matters (canvases, the camera).
    void beginFrame(Vec2 screenSize);
    void processPointer(const PointerInput& p);
    void processKey(const KeyInput& k);
    void processWheel(float notches) { input_.recordWheel(notches); }
    // Goes to the text input handlers of the selected object.
    void processText(const TextEdit& edit);
    // Whether the selected object takes typed text now.
    bool wantsText() const;

    // Raycasters are asked in the order added; the first hit is the topmost object.
    void addRaycaster(std::unique_ptr<Raycaster> raycaster);
    // The topmost object under a screen point; null when nothing is hit.
    GameObject* raycast(Vec2 screen) const;

    // The selected object (a focused input field); a press moves the selection.
    GameObject* selected() const { return selected_.get(); }
    void setSelected(GameObject* object);

    // The polled state that Input reads.
    const InputState& input() const { return input_; }
    InputState& input() { return input_; }

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> pressHit;
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
        Ref<GameObject> hoverHit;
        Ref<GameObject> enterTarget;
        Ref<GameObject> exitTarget;
        bool pressed = false;
    };

    void press(PointerState& s, GameObject* hit);
    void drag(PointerState& s);
    void release(PointerState& s, GameObject* hit, bool completed);
    void hover(PointerState& s, GameObject* hit);
    static void refreshTargets(PointerState& s);

    std::vector<std::unique_ptr<Raycaster>> raycasters_;
    InputState input_;
    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
};

}  // namespace engine
