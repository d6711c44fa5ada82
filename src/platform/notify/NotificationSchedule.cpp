/*
 * Keeps notifications with their UTC due times in memory and writes the whole list to the
 * preferences as a JSON array after a change. The constructor takes up the list an earlier run
 * stored. Nothing here runs on a timer: poll has to be called regularly to move due entries out of
 * the list and hand them to the presenter.
 */
#include "platform/notify/NotificationSchedule.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/notify/LogNotificationPresenter.h"
#include "platform/prefs/PreferencesStore.h"

namespace engine {

namespace {
constexpr const char* kKey = "kwnotif";
// Past this the schedule is not one the game made; a bad entry must not stay pending for ever.
constexpr double kLongestDelaySeconds = 366.0 * 86400.0;
}  // namespace

NotificationSchedule::NotificationSchedule(PreferencesStore& prefs)
    : prefs_(prefs), presenter_(std::make_unique<LogNotificationPresenter>()) {
    load();
}

void NotificationSchedule::send(const LocalNotification& notification, double delaySeconds) {
    // Tested for finiteness first, because clamp would pass NaN through. NaN and infinities give
    // 0, -5 gives 0, and 40,000,000 is cut to 31,622,400 seconds (366 days).
    const double delay = std::isfinite(delaySeconds) ? std::clamp(delaySeconds, 0.0, kLongestDelaySeconds) : 0.0;
    pending_.push_back({Time::wallClock().utcNow().addSeconds(delay), notification});
    store();
}

void NotificationSchedule::cancelAll() {
    if (pending_.empty()) return;
    pending_.clear();
    store();
}

void NotificationSchedule::poll() {
    if (pending_.empty()) return;
    const DateTime now = Time::wallClock().utcNow();
    const auto due = [now](const Pending& p) { return p.dueUtc <= now; };
    // Leaves before the store below, so that a poll with nothing due writes no preferences.
    if (std::none_of(pending_.begin(), pending_.end(), due)) return;
    std::vector<Pending> shown;
    std::vector<Pending> waiting;
    // Both halves keep their relative order, so what waits stays in the order it was sent.
    std::partition_copy(pending_.begin(), pending_.end(), std::back_inserter(shown), std::back_inserter(waiting), due);
    pending_ = std::move(waiting);
    // Stored before anything is presented: if presenting fails or the run ends there, the next
    // start does not show the same notifications again.
    store();
    for (const Pending& p : shown) presenter_->present(p.notification);
}

void NotificationSchedule::store() {
    nlohmann::json list = nlohmann::json::array();
    for (const Pending& p : pending_)
        list.push_back({{"due", p.dueUtc.ticks()},
                        {"title", p.notification.title},
                        {"message", p.notification.message},
                        {"icon", p.notification.smallIcon},
                        {"sound", p.notification.sound}});
    prefs_.setString(kKey, list.dump());
    prefs_.save();
}

void NotificationSchedule::load() {
    const std::string text = prefs_.getString(kKey, "");
    if (text.empty()) return;
    // With exceptions turned off, malformed text gives a discarded value, which is not an array
    // and so is dropped below.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        spdlog::warn("The stored notification schedule is damaged; it is dropped");
        return;
    }
    const DateTime latest = Time::wallClock().utcNow().addSeconds(kLongestDelaySeconds);
    for (const nlohmann::json& entry : list) {
        try {
            LocalNotification n;
            n.title = entry.value("title", std::string());
            n.message = entry.value("message", std::string());
            n.smallIcon = entry.value("icon", std::string());
            n.sound = entry.value("sound", true);
            // "due" has no default: if it is missing or not a number this throws, and the loop
            // goes on with the next entry.
            pending_.push_back({std::min(DateTime(entry.at("due").get<std::int64_t>()), latest), n});
        } catch (const nlohmann::json::exception&) {
            spdlog::warn("A damaged entry of the stored notification schedule is dropped");
        }
    }
}

}  // namespace engine
