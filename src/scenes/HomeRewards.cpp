// The three reward managers are wired to the home's reward buttons and to the reward panel they
// open. The buttons come first and the panels after them, so that the panels draw over the
// buttons and over the rest of the home.
#include "scenes/HomeRewards.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutOnResize.h"
#include "scenes/HomeRewardParts.h"
#include "scenes/RewardsDefinition.h"
#include "services/DailyRewardManager.h"
#include "services/RewardController.h"
#include "services/WeeklyRewardManager.h"
#include "services/dailyReward.h"

using QuillmoorGames::DailyRewardManager;

void addHomeRewards(engine::GameObject& canvas) {
    // Read before anything of the rewards is made, so that unusable data makes none of them.
    const RewardsDefinition tuning = RewardsDefinition::load();
    auto& clock = engine::createGameObject("DailyRewardManager").addComponent<DailyRewardManager>();
    tuning.applyTo(clock);
    auto& daily = engine::createGameObject("dailyReward").addComponent<dailyReward>();
    daily.onHomeDisplay = true;
    auto& weekly = engine::createGameObject("WeeklyRewardManager").addComponent<WeeklyRewardManager>();
    tuning.applyTo(weekly);

    home_rewards::addRewardColumn(canvas, {daily, weekly, clock});
    ScaledBlock weeklyBlock({1100, 700}), panelBlock({1000, 1000});
    home_rewards::addWeeklyPanel(canvas, weekly, weeklyBlock);
    RewardController& controller = home_rewards::addRewardPanel(canvas, panelBlock);
    daily.rewardedUI.reset(&controller.gameObject());
    weekly.rewardedUI.reset(&controller.gameObject());
    weekly.sunburst = controller.sunburst;

    auto& watcher = engine::createGameObject("RewardPanelsLayout").addComponent<engine::LayoutOnResize>();
    watcher.apply = [weeklyBlock, panelBlock,
                     ref = engine::Ref<engine::Canvas>(canvas.getComponent<engine::Canvas>())] {
        if (!ref) return;
        weeklyBlock.layout(ref->size());
        panelBlock.layout(ref->size());
    };
}
