#pragma once
// The desktop's scheduled notifications. A desktop has no service that shows a notification
// later on the game's behalf, so the schedule is kept in the preferences store (key "kwnotif")
// and shown by the running game when due by the wall clock; a schedule left by an earlier run is
// taken up at start, and one that fell due while the game was closed is shown then.
#include <memory>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/notify/INotifications.h"
#include "platform/notify/NotificationPresenter.h"

namespace engine {

class PreferencesStore;

class NotificationSchedule : public INotifications {
public:
    explicit NotificationSchedule(PreferencesStore& prefs);

    void send(const LocalNotification& notification, double delaySeconds) override;
    void cancelAll() override;
    // Presents what is due by the wall clock.
    void poll();
    void setPresenter(std::unique_ptr<NotificationPresenter> presenter) { presenter_ = std::move(presenter); }
    NotificationPresenter& presenter() { return *presenter_; }

    struct Pending {
        DateTime dueUtc;
        LocalNotification notification;
    };
    // Waiting to be shown, in the order they were sent.
    const std::vector<Pending>& pending() const { return pending_; }
    std::size_t pendingCount() const { return pending_.size(); }

private:
    void load();
    void store();

    PreferencesStore& prefs_;
    std::unique_ptr<NotificationPresenter> presenter_;
    std::vector<Pending> pending_;
};

}  // namespace engine
