/*
 * Shows the waiting local notifications as text and lets buttons send, schedule or cancel them
 * through DailyRewardManager. Each of those actions calls refresh(), which rebuilds the whole list
 * from the engine's schedule; a repeating call does the same so that the remaining times keep
 * counting down. No copy of the schedule is kept here.
 */
#include "ui/NotificationDemo.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/locale/Localization.h"
#include "platform/notify/NotificationSchedule.h"
#include "services/DailyRewardManager.h"

namespace {

using QuillmoorGames::DailyRewardManager;

std::string phrase(const char* name) { return engine::Engine::current().locale().get(name); }

std::string clockText(engine::DateTime local) {
    std::ostringstream out;
    out << std::setfill('0') << std::setw(2) << local.hour() << ':' << std::setw(2) << local.minute() << ':'
        << std::setw(2) << local.second();
    return out.str();
}

}  // namespace

void NotificationDemo::awake() { bindInvokable("refresh", &NotificationDemo::refresh); }

void NotificationDemo::start() {
    if (serviceTxt)
        serviceTxt->text = phrase(
            engine::Engine::current().notifications().presenter().reachesDesktop() ? "notifDesktop" : "notifLog");
    // The delay of 0 fills the list without waiting a full period; the name must match the one
    // bound in awake().
    invokeRepeating("refresh", 0, kRefreshEvery);
}

void NotificationDemo::update() {
    if (engine::Input::getKeyDown(engine::Key::Back)) goHome();
}

void NotificationDemo::goHome() { engine::Engine::current().scenes().loadScene("MainMenu"); }

// The coin chest's own notification, due at once: ScheduleSimple adds a second to what it is given.
void NotificationDemo::SendNow() {
    if (DailyRewardManager::Instance) DailyRewardManager::Instance->ScheduleSimple(-1);
    refresh();
}

void NotificationDemo::ScheduleIn10s() {
    // ScheduleSimple() adds a second, so 9 is passed to get 10.
    if (DailyRewardManager::Instance) DailyRewardManager::Instance->ScheduleSimple(kLaterSeconds - 1);
    refresh();
}

void NotificationDemo::CancelAll() {
    if (DailyRewardManager::Instance) DailyRewardManager::Instance->CancelAll();
    refresh();
}

void NotificationDemo::refresh() {
    if (!pendingTxt) return;
    const auto& pending = engine::Engine::current().notifications().pending();
    if (pending.empty()) {
        pendingTxt->text = phrase("notifNone");
        return;
    }
    engine::WallClock& clock = engine::Time::wallClock();
    // Read once, so that all the entries are measured against the same moment.
    const engine::DateTime now = clock.utcNow();
    std::string text = phrase("notifPending");
    for (std::size_t i = 0; i < std::min(pending.size(), kListed); ++i) {
        const auto& entry = pending[i];
        // Due times are stored in UTC: the clock time is converted to local, but the time left is
        // taken between two UTC values.
        text += "\n" + clockText(clock.toLocal(entry.dueUtc)) + " (" + timeLeft(entry.dueUtc.secondsSince(now)) +
                ")  " + entry.notification.message;
    }
    // With five waiting, three are listed and the last line reads "+2".
    if (pending.size() > kListed) text += "\n+" + std::to_string(pending.size() - kListed);
    pendingTxt->text = text;
}

std::string NotificationDemo::timeLeft(double seconds) {
    // Rounded up, so 0.2 seconds still reads "1 s" and 59.3 reads "1 min 0 s"; an overdue entry is
    // held at "0 s".
    const long long total = std::max(0LL, static_cast<long long>(std::ceil(seconds)));
    const long long hours = total / 3600, minutes = total / 60 % 60, secs = total % 60;
    std::ostringstream out;
    // From an hour up the seconds are dropped: 14700 gives "4 h 05 min".
    if (hours > 0)
        out << hours << " h " << std::setfill('0') << std::setw(2) << minutes << " min";
    else if (minutes > 0)
        out << minutes << " min " << secs << " s";
    else
        out << secs << " s";
    return out.str();
}
