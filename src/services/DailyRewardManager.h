#pragma once
// The clock of the two daily rewards: the coin chest, open again a period (4 h 30 min) after it
// was last opened, and the MP gift, open once per calendar day. Both times are kept in the packed
// date form in the preferences store and compared with the device's wall clock.
//
// The player can set the device clock to any date. A stored time further ahead than one period
// (coins) or one day (MP) cannot have been written by this clock: the clock went back, or the
// time is damaged. It is brought back to one period (one day) from now, so a reward is never
// locked for ever, and a reward opened under a clock set forwards is not opened again by setting
// it back. A stored time that is not a number reads as "available now".
#include <optional>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/InstanceSlot.h"

namespace QuillmoorGames {

class DailyRewardManager : public engine::Component {
public:
    static inline engine::InstanceSlot<DailyRewardManager> Instance;

    int DailyMpoints = 2;
    int rewardHours = 4, rewardMinutes = 30, rewardSeconds = 0;
    int minRewardValue = 20, maxRewardValue = 50, rewardMulti = 10;
    engine::Ref<engine::GameObject> wekendOffre;  // optional
    engine::DateTime lastReading;
    int dayOfWeek = 0;  // 0 Sunday to 6 Saturday

    void awake() override;
    // Shows the weekend offer on Saturdays and Sundays, and gives the home its coin ranges.
    void start() override;

    engine::DateTime NextRewardTime();
    double TimeUntilNextReward();  // seconds
    bool CanRewardNow() { return TimeUntilNextReward() <= 0; }
    int GetRandomReward();
    std::pair<int, int> GetMinMaxReward(int xprcLvl) const;
    void ResetNextRewardTime();

    engine::DateTime NextRewardTimeMP();
    double TimeUntilNextMPReward();
    bool CanMPRewardNow() { return TimeUntilNextMPReward() <= 0; }
    void ResetNextMPRewardTime();

    void ScheduleSimple(double timeInSeconds);
    void CancelAll();
    void ResetAppBadgeIcon() {}

private:
    double periodSeconds() const;
    engine::DateTime now();
    // Absent: nullopt; present but not a time: now.
    std::optional<engine::DateTime> readTime(const char* key);
    void writeTime(const char* key, engine::DateTime local);
};

}  // namespace QuillmoorGames
