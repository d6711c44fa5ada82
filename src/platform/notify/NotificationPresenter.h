#pragma once
// What puts a due notification in front of the player: the desktop's notification service, or a
// log line where there is none.
#include "platform/notify/LocalNotification.h"

namespace engine {

class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    virtual void present(const LocalNotification& notification) = 0;
    // Whether notifications reach the desktop's notification service rather than the log.
    virtual bool reachesDesktop() { return false; }
};

}  // namespace engine
