#pragma once
// Shows notifications through the desktop's notification service (libnotify over D-Bus), loaded
// when first needed so that the game runs on machines without it; where the library or a session
// bus is missing, each notification becomes a log line instead.
#include <memory>

#include "platform/notify/LogNotificationPresenter.h"
#include "platform/notify/NotificationPresenter.h"

namespace engine {

class DesktopNotificationPresenter : public NotificationPresenter {
public:
    explicit DesktopNotificationPresenter(const char* appName);
    ~DesktopNotificationPresenter() override;
    DesktopNotificationPresenter(const DesktopNotificationPresenter&) = delete;
    DesktopNotificationPresenter& operator=(const DesktopNotificationPresenter&) = delete;

    void present(const LocalNotification& notification) override;
    // Looks for the service the first time it is asked, as a first notification would.
    bool reachesDesktop() override;

private:
    struct Library;
    bool showOnDesktop(const LocalNotification& notification);
    void loadOnce();

    const char* appName_;
    std::unique_ptr<Library> library_;  // null until first needed, or when it cannot be loaded
    bool triedLoading_ = false;
    LogNotificationPresenter fallback_;
};

}  // namespace engine
