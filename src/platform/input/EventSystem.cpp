/*
 * Turns raw pointer, key and text input into calls on the handlers of game objects. processPointer
 * updates the pointer's state, finds the object under it and then runs press, hover, drag or
 * release according to the phase. These steps share one PointerState per pointer id, whose
 * references are copied into the event data by refreshTargets before handlers see them. Text takes
 * another path and goes to the selected object, which a press changes.
 */
#include "platform/input/EventSystem.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/EventDispatch.h"
#include "platform/render/Camera.h"

namespace engine {

namespace {

constexpr int kMousePointer = 0;

// Without a main camera the world position is the origin.
Vec3 projectToWorld(Vec2 screen) {
    const Camera* camera = Camera::main();
    return camera ? camera->screenToWorldPoint(screen, 0.0f) : Vec3{};
}

}  // namespace

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

void EventSystem::beginFrame(Vec2) { input_.beginFrame(); }

void EventSystem::processKey(const KeyInput& k) { input_.recordKey(k); }

// With nothing selected, send gets null and the text is dropped.
void EventSystem::processText(const TextEdit& edit) {
    EventDispatch::send<ITextInputHandler>(selected_.get(), [&edit](ITextInputHandler& h) { h.onTextInput(edit); });
}

bool EventSystem::wantsText() const {
    const GameObject* selected = selected_.get();
    if (!selected) return false;
    for (const auto& c : selected->components()) {
        const auto* handler = dynamic_cast<const ITextInputHandler*>(c.get());
        if (handler && c->alive() && c->isActiveAndEnabled() && handler->wantsText()) return true;
    }
    return false;
}

void EventSystem::addRaycaster(std::unique_ptr<Raycaster> raycaster) { raycasters_.push_back(std::move(raycaster)); }

GameObject* EventSystem::raycast(Vec2 screen) const {
    SceneManager& scenes = Runtime::current().scenes();
    for (const auto& r : raycasters_)
        if (GameObject* hit = r->raycast(scenes, screen)) return hit;
    return nullptr;
}

void EventSystem::setSelected(GameObject* object) {
    if (selected_.get() == object) return;
    GameObject* previous = selected_.get();
    // Changed before the callbacks, so a handler that reads selected() already sees the new
    // object. Passing null just deselects.
    selected_.reset(object);
    EventDispatch::send<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.onDeselect(); });
    EventDispatch::send<ISelectHandler>(object, [](ISelectHandler& h) { h.onSelect(); });
}

void EventSystem::processPointer(const PointerInput& p) {
    input_.recordPointer(p);
    PointerState& s = pointers_[p.id];
    s.data.pointerId = p.id;
    // Must be computed before the position is overwritten. A press starts at zero because the
    // mouse's state outlives its release and still holds an older position.
    s.data.delta = p.phase == PointerPhase::Began ? Vec2{} : p.screen - s.data.position;
    s.data.position = p.screen;
    s.data.worldPosition = projectToWorld(p.screen);
    GameObject* hit = raycast(p.screen);
    switch (p.phase) {
    case PointerPhase::Began:
        // Passing false still sends pointer up and end drag for the old press, but no click or
        // drop. It does nothing when the pointer was not pressed.
        release(s, hit, false);  // a press whose release was lost
        hover(s, hit);
        press(s, hit);
        return;
    case PointerPhase::Moved:
    case PointerPhase::Stationary:
        hover(s, hit);
        drag(s);
        return;
    case PointerPhase::Ended:
    case PointerPhase::Canceled:
        release(s, hit, p.phase == PointerPhase::Ended);
        // A lifted finger leaves; the mouse stays over what it points at.
        if (p.id != kMousePointer) {
            // Hovering over nothing sends the pending exit, which has to happen before the state
            // is erased.
            hover(s, nullptr);
            pointers_.erase(p.id);
        }
        return;
    }
}

// The event data holds plain pointers, so they are taken afresh from the references; pointerDrag
// stays null until a drag has begun.
void EventSystem::refreshTargets(PointerState& s) {
    s.data.pointerPress = s.pressHit.get();
    s.data.pointerDrag = s.data.dragging ? s.dragTarget.get() : nullptr;
    s.data.pointerEnter = s.hoverHit.get();
}

void EventSystem::press(PointerState& s, GameObject* hit) {
    s.pressed = true;
    s.data.dragging = false;
    s.data.pressPosition = s.data.position;
    s.data.pressTime = Time::time();
    s.pressHit.reset(hit);
    s.clickTarget.reset(EventDispatch::handlerObject<IPointerClickHandler>(hit));
    // One handler of the three is enough to make an object the drag target, so an object with just
    // an end-drag handler also qualifies.
    s.dragTarget.reset(EventDispatch::handlerObject<IBeginDragHandler, IDragHandler, IEndDragHandler>(hit));
    // A press where no ancestor handles selection passes null and so clears the current selection.
    setSelected(EventDispatch::handlerObject<ISelectHandler>(hit));
    refreshTargets(s);
    EventDispatch::bubble<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.onPointerDown(s.data); });
}

void EventSystem::drag(PointerState& s) {
    // With no drag target, dragging never becomes true, so a press may wander any distance and
    // still click if it is released over the same click handler.
    if (!s.pressed || !s.dragTarget) return;
    if (!s.data.dragging) {
        // Measured from the press, not from the last move: going from (100, 100) to (106, 108) is
        // exactly 10 and does not start a drag, while (107, 108) does.
        if (distance(s.data.position, s.data.pressPosition) <= kDragThreshold) return;
        s.data.dragging = true;
        refreshTargets(s);
        EventDispatch::send<IBeginDragHandler>(s.dragTarget.get(),
                                               [&](IBeginDragHandler& h) { h.onBeginDrag(s.data); });
    }
    // Repeated because the begin-drag handler may have destroyed an object the data points to.
    refreshTargets(s);
    EventDispatch::send<IDragHandler>(s.dragTarget.get(), [&](IDragHandler& h) { h.onDrag(s.data); });
}

void EventSystem::release(PointerState& s, GameObject* hit, bool completed) {
    if (!s.pressed) return;
    // Cleared before any handler runs, while dragging stays set until the end so that the handlers
    // can still tell a drag from a click.
    s.pressed = false;
    refreshTargets(s);
    EventDispatch::bubble<IPointerUpHandler>(s.pressHit.get(), [&](IPointerUpHandler& h) { h.onPointerUp(s.data); });
    const bool dragged = s.data.dragging;
    // Compares click handlers, not hit objects: pressing a button's label and releasing on its
    // icon still clicks when both bubble to that button.
    if (completed && !dragged && s.clickTarget &&
        EventDispatch::handlerObject<IPointerClickHandler>(hit) == s.clickTarget.get())
        EventDispatch::send<IPointerClickHandler>(s.clickTarget.get(),
                                                  [&](IPointerClickHandler& h) { h.onPointerClick(s.data); });
    if (completed && dragged) EventDispatch::bubble<IDropHandler>(hit, [&](IDropHandler& h) { h.onDrop(s.data); });
    if (dragged)
        EventDispatch::send<IEndDragHandler>(s.dragTarget.get(), [&](IEndDragHandler& h) { h.onEndDrag(s.data); });
    s.data.dragging = false;
    s.pressHit.reset();
    s.clickTarget.reset();
    s.dragTarget.reset();
}

// Compares handler objects rather than hits, so moving between two children of one handler sends
// nothing. Exit and enter are tracked apart because their handlers may sit on different ancestors,
// and exit goes out first.
void EventSystem::hover(PointerState& s, GameObject* hit) {
    s.hoverHit.reset(hit);
    refreshTargets(s);
    GameObject* exitTarget = EventDispatch::handlerObject<IPointerExitHandler>(hit);
    if (exitTarget != s.exitTarget.get()) {
        EventDispatch::send<IPointerExitHandler>(s.exitTarget.get(),
                                                 [&](IPointerExitHandler& h) { h.onPointerExit(s.data); });
        s.exitTarget.reset(exitTarget);
    }
    GameObject* enterTarget = EventDispatch::handlerObject<IPointerEnterHandler>(hit);
    if (enterTarget != s.enterTarget.get()) {
        s.enterTarget.reset(enterTarget);
        EventDispatch::send<IPointerEnterHandler>(enterTarget,
                                                  [&](IPointerEnterHandler& h) { h.onPointerEnter(s.data); });
    }
}

}  // namespace engine
