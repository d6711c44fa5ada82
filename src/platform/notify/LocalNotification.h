#pragma once
// One notification shown to the player outside the game's window.
#include <string>

#include "platform/core/Math.h"

namespace engine {

struct LocalNotification {
    std::string title;
    std::string message;
    Color smallIconColor = Color::black();
    std::string smallIcon;  // a name among the presenter's own icons; empty: its default
    bool sound = true;
};

}  // namespace engine
