#pragma once
// Shows a notification as a log line: machines without a desktop notification service.
#include "platform/notify/NotificationPresenter.h"

namespace engine {

class LogNotificationPresenter : public NotificationPresenter {
public:
    void present(const LocalNotification& notification) override;
};

}  // namespace engine
