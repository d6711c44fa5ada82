#pragma once
// The weekly key chests: keys won in matches open one of three chests of growing value, once a
// week. A week starts on its Monday: the keys go back to 0 and the panel shows. After a chest is
// opened the panel stays hidden until the next week starts; a clock set back never starts a week
// again (that would take the keys), and one set forwards and back again does not hold the panel
// hidden past the week the clock now reads. The week a cycle began is kept in "wekofwk".
#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/RewardController.h"

class WeeklyRewardManager : public engine::Component {
public:
    int coffre1 = 10, coffre2 = 20, coffre3 = 30;
    int coins_minRewardValue = 200, coins_maxRewardValue = 400;
    int xp_minRewardValue = 25, xp_maxRewardValue = 37;
    int mp_minRewardValue = 2, mp_maxRewardValue = 8;
    float HeboRewardCoinMulti = 1.2f, HeboRewardXpMulti = 1.1f;
    engine::Ref<engine::Button> bt1, bt2, bt3;
    engine::Ref<engine::Text> Clef1, Clef2, Clef3, keyRewardText;
    engine::Ref<engine::GameObject> hebdoRewardUI, HiddenKeysBtn, openTxt3, KeyRewardUI, rewardedUI, sunburst;
    std::array<engine::Ref<engine::GameObject>, 4> coffres;

    void start() override;
    void updateButonActiv();
    int GetMinCoinHebdoReward(int coffre) const;
    int GetMaxCoinHebdoReward(int coffre) const;
    int GetMinXPHebdoReward(int coffre) const;
    int GetMaxXPHebdoReward(int coffre) const;
    void HebdoRewardBtn(int coffreID);

private:
    void startWeekIfDue();
    void startWeek(long long week);
    static long long currentWeek();
    int bound(float multi, int value, int coffre) const;
    int price(int coffreID) const;
    void enableChest(std::size_t picture, engine::Button* button);
    engine::Task openChest(int coffreID);

    engine::Ref<RewardController> controller_;
    bool opening_ = false;
};
