/*
 * Writes the notification to the log at info level, with a colon after the title unless it is
 * empty.
 */
#include "platform/notify/LogNotificationPresenter.h"

#include <spdlog/spdlog.h>

namespace engine {

void LogNotificationPresenter::present(const LocalNotification& notification) {
    spdlog::info("Notification (no desktop notification service): {}{}{}", notification.title,
                 notification.title.empty() ? "" : ": ", notification.message);
}

}  // namespace engine
