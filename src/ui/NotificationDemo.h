#pragma once
// "DemoScene": a developer's check of the local notifications. It tells whether they reach the
// desktop or only the log, lists the ones waiting (the coin chest's among them) with when they
// fall due, and sends, schedules and cancels the coin chest's notification on demand.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

class NotificationDemo : public engine::Component {
public:
    engine::Ref<engine::Text> serviceTxt;
    engine::Ref<engine::Text> pendingTxt;

    static constexpr double kRefreshEvery = 1.0;
    static constexpr double kLaterSeconds = 10.0;
    static constexpr std::size_t kListed = 3;

    void awake() override;
    void start() override;
    // The back key leads home.
    void update() override;

    void SendNow();
    void ScheduleIn10s();
    void CancelAll();
    void refresh();
    void goHome();

    // "4 h 05 min", "3 min 12 s", "8 s".
    static std::string timeLeft(double seconds);
};
