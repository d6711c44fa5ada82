#pragma once
// Local notifications: shown after a delay even when the game is no longer running, so a
// schedule outlives the run that made it.
#include "platform/notify/LocalNotification.h"

namespace engine {

class INotifications {
public:
    virtual ~INotifications() = default;
    // Negative or invalid delays show the notification at the next chance.
    virtual void send(const LocalNotification& notification, double delaySeconds) = 0;
    virtual void cancelAll() = 0;
};

}  // namespace engine
