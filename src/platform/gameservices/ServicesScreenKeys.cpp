#include "platform/gameservices/ServicesScreenKeys.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/gameservices/ServicesScreenKit.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

bool isBelow(const GameObject& ancestor, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// One of the screen's buttons has the keyboard focus, in sight: Return is its click. (A button
// under the screen, or under a question the screen asks, does not count.)
bool buttonFocused(const GameObject& screen, const EventSystem& events) {
    const FocusNavigator* navigator = FocusNavigator::current();
    GameObject* focused = navigator ? navigator->focused() : nullptr;
    if (!focused || !focused->getComponent<Button>() || !isBelow(screen, focused)) return false;
    const auto* rt = focused->getComponent<RectTransform>();
    const Rect r = rt ? rt->screenRect() : Rect{};
    return isBelow(*focused, events.raycast({r.x + r.w / 2, r.y + r.h / 2}));
}

}  // namespace

// The screen's backdrop covers the whole window, so whatever the middle of the window hits is
// the screen itself or something above it.
bool ServicesScreenKeys::onTop(const EventSystem& events) const {
    const Vec2 screen = Runtime::current().screenSize();
    return isBelow(gameObject(), events.raycast({screen.x / 2, screen.y / 2}));
}

void ServicesScreenKeys::update() {
    const EventSystem* events = Runtime::current().service<EventSystem>();
    if (!events) return;
    const bool back = Input::getKeyDown(Key::Back);
    const bool submit = onReturn && Input::getKeyDown(Key::Return) && !buttonFocused(gameObject(), *events);
    if ((!back && !submit) || !onTop(*events)) return;
    // The back key wins: it may close the screen that Return would act on.
    if (back && Input::takeKeyDown(Key::Back))
        services_screens::run(onBack);
    else if (submit)
        services_screens::run(onReturn);
}

}  // namespace engine
