#pragma once
// The shop screen: MP converted into coins or experience, the reward pop-ups, the weekend special
// offer and the video reward for MP.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class innerShop : public engine::Component {
public:
    // The three special-offer blocks, one shown on Saturdays and Sundays.
    engine::Ref<engine::GameObject> op1, op2, op3;
    // The scrolling list, its base height and the height of one block.
    engine::Ref<engine::RectTransform> scrollcontainer;
    int ScrollHeight = 0;
    int blocHeight = 0;
    // The reward pop-up.
    engine::Ref<engine::GameObject> rewardAnim, rewardTxtGo, coinsUI, MpUI, XpUI;
    engine::Ref<engine::Text> rewardTxt;

    void start() override;

    void mp2cur(const std::string& curamount);
    void mp2xpr(const std::string& curamount);
    // After a rewarded video watched to its end in the shop: 2 MP with their pop-up.
    void vid2mp();
    void showVidAdd();
    void showCoinsRwd();
    void showMPRwd();
    void showXPRwd();
    void hideAllRwd();
};
