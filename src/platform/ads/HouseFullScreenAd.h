#pragma once
// A house advertisement over the whole window: the game's promotions in turn, a countdown and a
// close button. An interstitial shows its close button when the countdown ends; a rewarded
// video shows it throughout, and closing it before the end asks whether to lose the reward.
// It answers once, when closed, and takes its object away.
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/HouseAdParts.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Localization;
class Text;
class Image;

class HouseFullScreenAd : public Component {
public:
    enum class Kind { Interstitial, RewardedVideo };
    static constexpr double kInterstitialSeconds = 5;  // before the close button appears
    static constexpr double kRewardedSeconds = 10;     // watched to earn the reward
    static constexpr double kSlideSeconds = 2.5;       // each promotion

    // Draws it on `layer`; `closed` receives whether it was watched to the end.
    static HouseFullScreenAd& open(GameObject& layer, Kind kind, const Localization& locale,
                                   std::vector<HousePromotion> promotions, std::function<void(bool)> closed);

    void update() override;

    Kind kind() const { return kind_; }
    double secondsLeft() const { return left_; }
    bool asking() const;  // the "lose the reward?" question is open

private:
    void build(GameObject& root);
    void buildQuestion(GameObject& root);
    void showPromotion(std::size_t index);
    void refreshCountdown();
    void closePressed();
    void finish(bool completed);

    Kind kind_ = Kind::Interstitial;
    const Localization* locale_ = nullptr;
    std::vector<HousePromotion> promotions_;
    std::function<void(bool)> closed_;
    double left_ = 0;
    double shown_ = 0;
    std::size_t slide_ = 0;
    Ref<Image> picture_;
    Ref<Text> caption_, countdown_;
    Ref<GameObject> close_, question_;
};

}  // namespace engine
