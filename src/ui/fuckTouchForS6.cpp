/*
 * Turns a released touch or mouse button into one action when the pointer is over this object. The
 * enter and exit events keep the name of what lies under the pointer, update() looks for releases,
 * and touchHandler() compares that name with the object's own before act() runs the action named
 * by whatToCall.
 */
#include "ui/fuckTouchForS6.h"

#include "platform/input/Input.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogRanks.h"
#include "ui/sound/soundManager.h"

void fuckTouchForS6::awake() { bindInvokable("rearm", &fuckTouchForS6::rearm); }

// What is under the pointer may be the button's caption: the button itself is what was entered.
void fuckTouchForS6::onPointerEnter(engine::PointerEventData& data) {
    const engine::GameObject* hit = data.pointerEnter;
    // Climbs from the object hit to the root; if this object is among the parents, its name is
    // stored instead of the child's.
    for (const engine::GameObject* o = hit; o; o = o->parent())
        if (o == &gameObject()) hit = o;
    mouveIsOverObject = hit ? hit->name() : std::string();
    // Entering again in the same frame cancels the pending clearing.
    leftThisFrame_ = false;
}

// The name is cleared only in lateUpdate(), so a release handled in the same frame's update()
// still finds it.
void fuckTouchForS6::onPointerExit(engine::PointerEventData&) { leftThisFrame_ = true; }

void fuckTouchForS6::lateUpdate() {
    if (!leftThisFrame_) return;
    leftThisFrame_ = false;
    mouveIsOverObject.clear();
}

void fuckTouchForS6::update() {
    const std::vector<engine::Touch>& touches = engine::Input::touches();
    for (const engine::Touch& touch : touches) touchHandler(touch.fingerId, touch.position, touch.phase);
    // The mouse is read only when there are no touches, so one release is not handled through
    // both.
    if (touches.empty() && engine::Input::getMouseButtonUp(0))
        touchHandler(0, engine::Input::mousePosition(), engine::PointerPhase::Ended);
}

void fuckTouchForS6::touchHandler(int, engine::Vec2, engine::PointerPhase phase) {
    if (phase != engine::PointerPhase::Ended || !clickOneTimeYo || mouveIsOverObject != gameObject().name()) return;
    // Further releases are ignored from here until rearm has been invoked, kRearm later.
    clickOneTimeYo = false;
    act();
    invoke("rearm", kRearm);
}

void fuckTouchForS6::act() {
    if (soundManager::Instance) soundManager::Instance->playFXSound(soundManager::Instance->tick);
    if (whatToCall == "seeRank") {
        if (DialogRanks::Instance) DialogRanks::Instance->Show();
    } else if (whatToCall == "Shop") {
        if (HomeManager::Instance) HomeManager::Instance->GotoShop();
    }
}
