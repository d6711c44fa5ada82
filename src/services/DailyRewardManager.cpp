/*
 * Decides when the coin chest and the MP gift can next be opened, and how many coins the chest may
 * give. Each reward has one time in the preferences store; the queries read it, compare it with
 * the device's clock and return a time or the seconds left. A query is not purely a read: a stored
 * time too far ahead is replaced and saved on the spot, and for coins a missing one is too.
 * Resetting the coin time also schedules the notification for it.
 */
#include "services/DailyRewardManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/core/PackedDateTime.h"
#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/notify/INotifications.h"
#include "platform/prefs/PreferencesStore.h"
#include "ui/HomeManager.h"

namespace QuillmoorGames {

namespace {
constexpr const char* kCoinKey = "QuillmoorGames_NEXTCNREWARDTIME";
constexpr const char* kMpKey = "QuillmoorGames_NEXTMPREWARDTIME";
constexpr double kDaySeconds = 86400.0;
constexpr int kHighestRank = 5;

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }
engine::INotifications* notifications() { return engine::Runtime::current().service<engine::INotifications>(); }
}  // namespace

void DailyRewardManager::awake() { engine::registerNewest(Instance, *this); }

void DailyRewardManager::start() {
    // The home's rank dialog shows this chest's ranges; told at start, whichever was built first.
    if (HomeManager::Instance && !HomeManager::Instance->tdmi) HomeManager::Instance->tdmi.reset(this);
    // now() also sets lastReading, so that field holds a real time from start on.
    dayOfWeek = now().dayOfWeek();
    if (wekendOffre && (dayOfWeek == 6 || dayOfWeek == 0)) wekendOffre->setActive(true);
}

engine::DateTime DailyRewardManager::now() {
    lastReading = engine::Time::now();
    return lastReading;
}

// With the default 4 h 30 min 0 s: (4 * 60 + 30) * 60 + 0 = 16200 seconds.
double DailyRewardManager::periodSeconds() const { return (rewardHours * 60.0 + rewardMinutes) * 60.0 + rewardSeconds; }

std::optional<engine::DateTime> DailyRewardManager::readTime(const char* key) {
    const std::string text = prefs().getString(key, "");
    if (text.empty()) return std::nullopt;
    if (auto time = engine::PackedDateTime::unpackLocalText(text, engine::Time::wallClock())) return time;
    spdlog::warn("The reward time \"{}\" is not a time; the reward is available now", key);
    // The damaged text stays in the store until the next reset overwrites it, so each read until
    // then warns again and gives the current time.
    return now();
}

void DailyRewardManager::writeTime(const char* key, engine::DateTime local) {
    prefs().setString(key, engine::PackedDateTime::packLocalText(local, engine::Time::wallClock()));
    prefs().save();
}

engine::DateTime DailyRewardManager::NextRewardTime() {
    const std::optional<engine::DateTime> stored = readTime(kCoinKey);
    // A missing coin time starts a full period, so a new player waits for the first chest. With a
    // period of 16200 s, a time 18000 s ahead is replaced, while one 16000 s ahead is kept.
    if (!stored || stored->secondsSince(now()) > periodSeconds()) {
        ResetNextRewardTime();
        // The reset has just refreshed lastReading, so this is the same sum it wrote; calling
        // now() again could give a slightly later time.
        return lastReading.addSeconds(periodSeconds());
    }
    return *stored;
}

double DailyRewardManager::TimeUntilNextReward() {
    const engine::DateTime next = NextRewardTime();
    return next.secondsSince(now());
}

void DailyRewardManager::ResetNextRewardTime() {
    writeTime(kCoinKey, now().addSeconds(periodSeconds()));
    ScheduleSimple(periodSeconds());
}

std::pair<int, int> DailyRewardManager::GetMinMaxReward(int xprcLvl) const {
    // With the default values, rank 0 gives 20 to 50 and rank 2 gives 3 * (20 + 20) = 120 to 3 *
    // (50 + 20) = 210. Ranks outside 0 to 5 count as the nearest end.
    const int r = std::clamp(xprcLvl, 0, kHighestRank);
    return {(r + 1) * (minRewardValue + r * rewardMulti), (r + 1) * (maxRewardValue + r * rewardMulti)};
}

int DailyRewardManager::GetRandomReward() {
    const auto [low, high] = GetMinMaxReward(prefs().getInt("rkcoef", 0));
    return engine::Random::range(low, high + 1);
}

engine::DateTime DailyRewardManager::NextRewardTimeMP() {
    const std::optional<engine::DateTime> stored = readTime(kMpKey);
    // Unlike the coin chest, a gift with no stored time is due at once, and nothing is written.
    if (!stored) return now();
    // The latest a gift can be due is tomorrow at 00:00:01.
    if (stored->secondsSince(now()) > kDaySeconds + 1) {
        ResetNextMPRewardTime();
        return lastReading.date().addDays(1).addSeconds(1);
    }
    return *stored;
}

double DailyRewardManager::TimeUntilNextMPReward() {
    const engine::DateTime next = NextRewardTimeMP();
    return next.secondsSince(now());
}

// Counts from the start of today, not from the moment of opening: a gift taken at 15:00 is due
// again at 00:00:01 the next day, about nine hours later.
void DailyRewardManager::ResetNextMPRewardTime() { writeTime(kMpKey, now().date().addDays(1).addSeconds(1)); }

void DailyRewardManager::ScheduleSimple(double timeInSeconds) {
    engine::INotifications* service = notifications();
    if (!service) return;
    engine::LocalNotification chest;
    chest.message = engine::Engine::current().locale().get("crateNotif");
    chest.smallIconColor = engine::Color::black();
    chest.smallIcon = "icon_chest";
    chest.sound = true;
    // One second past the due time, so the chest can already be opened when the message arrives.
    service->send(chest, timeInSeconds + 1);
}

void DailyRewardManager::CancelAll() {
    if (engine::INotifications* service = notifications()) service->cancelAll();
}

}  // namespace QuillmoorGames
