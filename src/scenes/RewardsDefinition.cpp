/*
 * Reads the reward tuning from JSON, refuses values that break its rules, and copies the result
 * into the two reward managers. Loading goes from the whole document down through the nested
 * from_json functions, each of which reads its fields first and then checks them against one
 * another. A KeyError thrown here names only the local key; the scenedata helpers add the path
 * above it and the file name on the way out. The applyTo methods check nothing themselves and rely
 * on a definition that came through load.
 */
#include "scenes/RewardsDefinition.h"

#include <string>
#include <vector>

#include "scenes/SceneData.h"
#include "services/DailyRewardManager.h"
#include "services/WeeklyRewardManager.h"

using scenedata::field;

namespace {
constexpr int kLongestPeriodHours = 24 * 7;
}  // namespace

RewardsDefinition RewardsDefinition::load() { return scenedata::read<RewardsDefinition>(kDataName); }

// Both ends positive, the lower one first.
void from_json(const nlohmann::json& node, RewardsDefinition::Range& out) {
    // Both fields must be read before the comparison. A min of 0 passes, and so does a range whose
    // ends are equal, which stands for a fixed amount.
    field(node, "min", out.min);
    field(node, "max", out.max);
    if (out.min < 0) throw scenedata::KeyError{"min", "below 0"};
    if (out.max < out.min) throw scenedata::KeyError{"max", "below min"};
}

void from_json(const nlohmann::json& node, RewardsDefinition::CoinChest& out) {
    field(node, "hours", out.hours);
    field(node, "minutes", out.minutes);
    field(node, "seconds", out.seconds);
    field(node, "coins", out.coins);
    field(node, "rankStep", out.rankStep);
    // The upper bound is 168 hours, and 168 itself is accepted.
    if (out.hours < 0 || out.hours > kLongestPeriodHours) throw scenedata::KeyError{"hours", "not 0 to a week"};
    if (out.minutes < 0 || out.minutes > 59) throw scenedata::KeyError{"minutes", "not 0 to 59"};
    if (out.seconds < 0 || out.seconds > 59) throw scenedata::KeyError{"seconds", "not 0 to 59"};
    // The sum can stand for all three parts because negative values were refused above: it is 0
    // only when each part is 0.
    if (out.hours + out.minutes + out.seconds == 0) throw scenedata::KeyError{"seconds", "the period is empty"};
    if (out.rankStep < 0) throw scenedata::KeyError{"rankStep", "below 0"};
}

void from_json(const nlohmann::json& node, RewardsDefinition::WeeklyChests& out) {
    // Read as a list of free length first, so that a wrong number of prices gets its own message
    // before anything is copied into the fixed array.
    std::vector<int> keys;
    field(node, "keys", keys);
    if (keys.size() != out.keys.size()) throw scenedata::KeyError{"keys", "expected 3 prices"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The first price must be above 0 and each later one above the price before it. With 5,
        // 10, 10 the third fails and the error names keys[2]; equal prices are refused as well as
        // falling ones.
        const bool rising = i == 0 ? keys[i] > 0 : keys[i] > keys[i - 1];
        if (!rising) throw scenedata::KeyError{"keys[" + std::to_string(i) + "]", "not above the chest before"};
        out.keys[i] = keys[i];
    }
    field(node, "coins", out.coins);
    field(node, "experience", out.experience);
    field(node, "mp", out.mp);
    field(node, "coinMulti", out.coinMulti);
    field(node, "experienceMulti", out.experienceMulti);
    // The check is on the stored float: a number as small as 1e-60 is rounded to 0 when read and
    // is refused here.
    if (!(out.coinMulti > 0)) throw scenedata::KeyError{"coinMulti", "not above 0"};
    if (!(out.experienceMulti > 0)) throw scenedata::KeyError{"experienceMulti", "not above 0"};
}

void from_json(const nlohmann::json& node, RewardsDefinition& out) {
    field(node, "coinChest", out.coinChest);
    field(node, "dailyMp", out.dailyMp);
    field(node, "weeklyChests", out.weeklyChests);
    if (out.dailyMp <= 0) throw scenedata::KeyError{"dailyMp", "not above 0"};
}

// Copies plain values, so a manager does not follow later changes to the definition.
void RewardsDefinition::applyTo(QuillmoorGames::DailyRewardManager& clock) const {
    clock.rewardHours = coinChest.hours;
    clock.rewardMinutes = coinChest.minutes;
    clock.rewardSeconds = coinChest.seconds;
    clock.minRewardValue = coinChest.coins.min;
    clock.maxRewardValue = coinChest.coins.max;
    clock.rewardMulti = coinChest.rankStep;
    clock.DailyMpoints = dailyMp;
}

void RewardsDefinition::applyTo(WeeklyRewardManager& weekly) const {
    // The array is in rising order once read, so coffre1 gets the lowest price and coffre3 the
    // highest.
    weekly.coffre1 = weeklyChests.keys[0];
    weekly.coffre2 = weeklyChests.keys[1];
    weekly.coffre3 = weeklyChests.keys[2];
    weekly.coins_minRewardValue = weeklyChests.coins.min;
    weekly.coins_maxRewardValue = weeklyChests.coins.max;
    weekly.xp_minRewardValue = weeklyChests.experience.min;
    weekly.xp_maxRewardValue = weeklyChests.experience.max;
    weekly.mp_minRewardValue = weeklyChests.mp.min;
    weekly.mp_maxRewardValue = weeklyChests.mp.max;
    weekly.HeboRewardCoinMulti = weeklyChests.coinMulti;
    weekly.HeboRewardXpMulti = weeklyChests.experienceMulti;
}
