/*
 * Builds a strip along the bottom edge and keeps its height and its promotion up to date. open
 * creates the parts, shows the first promotion and sets the height; from then on update repeats
 * the sizing and changes the promotion as time passes. The height is worked out in window pixels
 * and turned into canvas units.
 */
#include "platform/ads/HouseBanner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {
const Color kBackground{20, 40, 58, 255};
constexpr float kMinHeight = 50, kMaxHeight = 90;
constexpr float kHeightPerWidth = 50.0f / 320.0f;
constexpr float kMaxShareOfWindow = 0.15f;
}  // namespace

// The lower limit is applied last, so it wins over the cap. A window of 400 by 800 gives 62.5,
// rounded to 63, under a cap of 90: 63. One of 1080 by 1920 gives 169, cut to 90. One of 640 by
// 300 gives 100, cut to 45 by the window's height, then raised to 50.
int HouseBanner::adaptiveHeight(Vec2 window) {
    const float byWidth = std::round(window.x * kHeightPerWidth);
    const float cap = std::min(kMaxHeight, std::floor(window.y * kMaxShareOfWindow));
    return static_cast<int>(std::max(kMinHeight, std::min(byWidth, cap)));
}

HouseBanner& HouseBanner::open(GameObject& layer, const Localization& locale, std::vector<HousePromotion> promotions) {
    // Both anchors lie on the bottom edge, so the height comes from sizeDelta alone, and the pivot
    // set below at the bottom makes the strip grow upwards.
    GameObject& root = house_ads::area(layer, "HouseBanner", {0, 0}, {1, 0});
    auto& banner = root.addComponent<HouseBanner>();
    banner.locale_ = &locale;
    banner.promotions_ = std::move(promotions);
    banner.rect_.reset(root.getComponent<RectTransform>());
    banner.rect_->pivot = {0.5f, 0};
    root.addComponent<Image>().color = kBackground;
    banner.picture_.reset(&house_ads::picture(root, "HouseBannerPicture", {0.01f, 0.08f}, {0.16f, 0.92f}, ""));
    banner.caption_.reset(&house_ads::label(root, "HouseBannerCaption", {0.18f, 0.1f}, {0.86f, 0.9f}, 30));
    banner.caption_->alignment = TextAlign::Left;
    house_ads::label(root, "HouseBannerBadge", {0.87f, 0.1f}, {0.99f, 0.9f}, 20).text = locale.get("adsHouseBadge");
    // Needed here because slide_ starts at 0 and update redraws only when the slide changes.
    banner.showPromotion(0);
    banner.fit();
    return banner;
}

void HouseBanner::update() {
    fit();
    shown_ += Time::deltaTime();
    // Must stay ahead of the remainder below, which would divide by zero with no promotions.
    if (promotions_.empty()) return;
    // With three promotions of 6 seconds, 13 seconds gives slide 2 and 19 seconds gives 3, which
    // wraps to 0.
    const auto slide = static_cast<std::size_t>(shown_ / kSlideSeconds) % promotions_.size();
    if (slide != slide_) showPromotion(slide);
}

// The window may change size at any frame (a rotation, a resize).
void HouseBanner::fit() {
    Canvas* canvas = rect_ ? rect_->canvas() : nullptr;
    if (!canvas || canvas->scaleFactor() <= 0) return;
    const float pixels = static_cast<float>(adaptiveHeight(Runtime::current().screenSize()));
    // Canvas units are scaled up on drawing, so 90 pixels at a scale factor of 2 become 45 units.
    rect_->sizeDelta = {0, pixels / canvas->scaleFactor()};
}

void HouseBanner::showPromotion(std::size_t index) {
    slide_ = index;
    if (promotions_.empty() || !picture_ || !caption_) return;
    picture_->setSprite(promotions_[index].sprite);
    picture_->preserveAspect = true;
    caption_->text = locale_->get(promotions_[index].phrase);
}

}  // namespace engine
