#pragma once
// The keys of one of the services' screens while nothing covers it: the back key (Escape) goes
// to it before any scene sees it, and Return to the screen that submits with it (unless the
// keyboard focus is on a button, which takes Return as its click). A screen under
// another (a sign-in sheet over the saved games, an advertisement) leaves them to what is on top.
#include <functional>

#include "platform/core/Component.h"

namespace engine {

class EventSystem;

class ServicesScreenKeys : public Component {
public:
    std::function<void()> onBack;
    std::function<void()> onReturn;  // optional

    void update() override;

private:
    bool onTop(const EventSystem& events) const;
};

}  // namespace engine
