#pragma once
// A house banner along the bottom of the window, as wide as it, in the adaptive height, showing
// the game's promotions in turn.
#include <vector>

#include "platform/ads/HouseAdParts.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Localization;
class Image;
class Text;
class RectTransform;

class HouseBanner : public Component {
public:
    static constexpr double kSlideSeconds = 6;

    // The height in window pixels of a banner across a window of this size: 50/320 of its width,
    // within 50 to 90 pixels and at most 15 % of the window's height (never below 50), the rule
    // of adaptive banners.
    static int adaptiveHeight(Vec2 window);

    static HouseBanner& open(GameObject& layer, const Localization& locale, std::vector<HousePromotion> promotions);

    void update() override;

private:
    void fit();
    void showPromotion(std::size_t index);

    const Localization* locale_ = nullptr;
    std::vector<HousePromotion> promotions_;
    double shown_ = 0;
    std::size_t slide_ = 0;
    Ref<RectTransform> rect_;
    Ref<Image> picture_;
    Ref<Text> caption_;
};

}  // namespace engine
