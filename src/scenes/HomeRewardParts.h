#pragma once
// The pieces of the home's timed rewards, built in order by addHomeRewards: the left column of
// reward buttons, the weekly chests panel it opens, and the reward panel over everything.
#include "platform/core/GameObject.h"
#include "scenes/ScaledBlock.h"

class RewardController;
class WeeklyRewardManager;
class dailyReward;
namespace QuillmoorGames {
class DailyRewardManager;
}

namespace home_rewards {

// The full-window reward panel "rewardedUI", hidden; its layout joins `block`.
RewardController& addRewardPanel(engine::GameObject& canvas, ScaledBlock& block);
// The weekly chests panel "hebdoRewardUI", hidden, with its three chests wired to `weekly`.
engine::GameObject& addWeeklyPanel(engine::GameObject& canvas, WeeklyRewardManager& weekly, ScaledBlock& block);

// The buttons of the left column (a row under the top bar in portrait), laid out on every
// resize and whenever one of them appears or goes.
struct ColumnWiring {
    dailyReward& daily;
    WeeklyRewardManager& weekly;
    QuillmoorGames::DailyRewardManager& clock;
};
void addRewardColumn(engine::GameObject& canvas, const ColumnWiring& wiring);

}  // namespace home_rewards
