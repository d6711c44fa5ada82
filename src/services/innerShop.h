#pragma once
// The shop screen: MP converted into coins or experience, the reward pop-ups, the weekend special
// offer and the video reward for MP.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class innerShop : public engine::Component {
public:
    // The clock reading and the day of the week (0 Sunday .. 6 Saturday) when the shop opened.
    engine::DateTime clockAtStart;
    int dayOfWeekAtStart = 0;
    // The three special-offer blocks, one shown on Saturdays and Sundays.
    engine::Ref<engine::GameObject> op1, op2, op3;
    // The scrolling list, its base height and the height of one block.
    engine::Ref<engine::RectTransform> scrollcontainer;
    int ScrollHeight = 0;
    int blocHeight = 0;
    // The reward pop-up.
    engine::Ref<engine::GameObject> rewardAnim, rewardTxtGo, coinsUI, MpUI, XpUI;
    engine::Ref<engine::Text> rewardTxt;

    // What one conversion button pays and credits; both 0 for an argument the shop does not sell.
    struct Conversion {
        int mpCost = 0;
        int credit = 0;
    };
    static Conversion conversionOf(const std::string& curamount);
    // The offer block shown on a day: 1, 2 or 3 for op1..op3, 0 on weekdays.
    static int weekendBlock(int dayOfWeek, int dayOfMonth);

    void awake() override;
    void start() override;

    void mp2cur(const std::string& curamount);
    void mp2xpr(const std::string& curamount);
    // After a rewarded video watched to its end in the shop: 2 MP with their pop-up.
    void vid2mp();
    // Offers the rewarded video.
    void showVidAdd();
    void showCoinsRwd();
    void showMPRwd();
    void showXPRwd();
    void hideAllRwd();

private:
    void convert(const std::string& curamount, const char* creditKind);
    void showWeekendOffer();
    void showRwd(const engine::Ref<engine::GameObject>& icon, double seconds);
};
