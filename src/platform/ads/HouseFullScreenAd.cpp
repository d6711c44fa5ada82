/*
 * Runs one advertisement over the whole window, from opening to the answer its opener waits for.
 * open fills in the fields and builds the parts; update then counts the time down, changes
 * promotions and moves the picture. The close button and the back key both lead to closePressed,
 * which either ends the advertisement or, for a rewarded video still running, asks first. Every
 * ending goes through finish, which destroys the object and reports whether the video was
 * completed.
 */
#include "platform/ads/HouseFullScreenAd.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {
const Color kBackdrop{16, 32, 48, 255};
const Color kShade{0, 0, 0, 170};
const Color kPanel{28, 52, 74, 255};
// The picture breathes a little, so that the promotion reads as a video.
constexpr double kPulsePeriod = 1.25;
// A share of the picture's size: the scale swings between 0.96 and 1.04.
constexpr float kPulseDepth = 0.04f;
constexpr float kCloseSide = 96, kCloseMargin = 24;  // reference pixels
}  // namespace

HouseFullScreenAd& HouseFullScreenAd::open(GameObject& layer, Kind kind, const Localization& locale,
                                           std::vector<HousePromotion> promotions, std::function<void(bool)> closed) {
    GameObject& root = house_ads::area(layer, "HouseAd", {0, 0}, {1, 1});
    auto& ad = root.addComponent<HouseFullScreenAd>();
    ad.kind_ = kind;
    ad.locale_ = &locale;
    ad.promotions_ = std::move(promotions);
    ad.closed_ = std::move(closed);
    // The fields must be set before build, which reads the kind, the texts, the promotions and the
    // time left while it makes the parts.
    ad.left_ = kind == Kind::Interstitial ? kInterstitialSeconds : kRewardedSeconds;
    ad.build(root);
    return ad;
}

void HouseFullScreenAd::build(GameObject& root) {
    // The backdrop takes every pointer hit, so nothing of the game below reacts.
    root.addComponent<Image>().color = kBackdrop;
    house_ads::label(root, "HouseAdBadge", {0.02f, 0.9f}, {0.5f, 0.98f}, 30).text = locale_->get("adsHouseBadge");
    countdown_.reset(&house_ads::label(root, "HouseAdCountdown", {0.5f, 0.9f}, {0.86f, 0.98f}, 30));
    countdown_->alignment = TextAlign::Right;
    house_ads::picture(root, "HouseAdBurst", {0.25f, 0.2f}, {0.75f, 0.9f}, "ads_burst");
    picture_.reset(&house_ads::picture(root, "HouseAdPicture", {0.2f, 0.24f}, {0.8f, 0.86f}, ""));
    caption_.reset(&house_ads::label(root, "HouseAdCaption", {0.05f, 0.06f}, {0.95f, 0.2f}, 52));
    caption_->bold = true;
    // Both anchors are the top right corner, so the area has no size of its own until sizeDelta is
    // set below. The negative offset then moves the button inwards from the corner.
    close_.reset(
        &house_ads::button(root, "HouseAdClose", {1, 1}, {1, 1}, "X", [this] { closePressed(); }).gameObject());
    // A square in the corner whatever the window's shape, as close buttons of advertisements are.
    RectTransform& corner = *close_->getComponent<RectTransform>();
    corner.pivot = {1, 1};
    corner.anchoredPosition = {-kCloseMargin, -kCloseMargin};
    corner.sizeDelta = {kCloseSide, kCloseSide};
    // A rewarded video can be left at any time, at the cost of the reward. An interstitial shows
    // its button only when update has counted down to zero.
    close_->setActive(kind_ == Kind::RewardedVideo);
    // Only rewarded videos have a question, so question_ stays empty for an interstitial, and
    // asking allows for that.
    if (kind_ == Kind::RewardedVideo) buildQuestion(root);
    showPromotion(0);
    refreshCountdown();
}

void HouseFullScreenAd::buildQuestion(GameObject& root) {
    GameObject& shade = house_ads::area(root, "HouseAdQuestion", {0, 0}, {1, 1});
    shade.addComponent<Image>().color = kShade;
    GameObject& panel =
        house_ads::picture(shade, "HouseAdQuestionPanel", {0.2f, 0.3f}, {0.8f, 0.7f}, "", kPanel).gameObject();
    house_ads::label(panel, "HouseAdQuestionText", {0.05f, 0.45f}, {0.95f, 0.95f}, 40).text =
        locale_->get("adsLoseReward");
    // Resuming just hides the question: update stood still meanwhile, so the countdown goes on
    // from the same value.
    house_ads::button(panel, "HouseAdResume", {0.05f, 0.08f}, {0.47f, 0.38f}, locale_->get("adsKeepWatching"),
                      [this] { question_->setActive(false); });
    house_ads::button(panel, "HouseAdQuit", {0.53f, 0.08f}, {0.95f, 0.38f}, locale_->get("adsCloseVideo"),
                      [this] { finish(false); });
    question_.reset(&shade);
    // Built in advance and kept hidden; closePressed shows it.
    shade.setActive(false);
}

bool HouseFullScreenAd::asking() const { return question_ && question_->activeSelf(); }

void HouseFullScreenAd::update() {
    // The back key is the advertisement's while it is up: it closes it where the close button
    // would, and never reaches the game under it.
    if (Input::takeKeyDown(Key::Back) && close_ && close_->activeSelf() && !asking()) closePressed();
    // Leaving here stops the countdown, the slides and the pulse together, so time spent on the
    // question does not count towards the reward.
    if (asking()) return;  // the video waits for the answer
    const double dt = Time::deltaTime();
    shown_ += dt;
    if (left_ > 0) {
        // Clamped to exactly 0, which makes the comparison below reliable. The enclosing test then
        // keeps this block from running again.
        left_ = std::max(0.0, left_ - dt);
        refreshCountdown();
        if (left_ == 0 && close_) close_->setActive(true);
    }
    if (!promotions_.empty()) {
        const auto slide = static_cast<std::size_t>(shown_ / kSlideSeconds) % promotions_.size();
        if (slide != slide_) showPromotion(slide);
    }
    // A full swing takes 1.25 seconds: the scale peaks at 1.04 after about 0.31 seconds and is
    // back at 1 after 0.625.
    const float pulse = 1.0f + kPulseDepth * static_cast<float>(std::sin(shown_ * 2 * 3.14159265 / kPulsePeriod));
    if (picture_) picture_->gameObject().transform().setLocalScale({pulse, pulse, 1});
}

void HouseFullScreenAd::showPromotion(std::size_t index) {
    slide_ = index;
    // The slide is noted even when nothing can be drawn, so update does not try the same one again
    // each frame.
    if (promotions_.empty() || !picture_ || !caption_) return;
    picture_->setSprite(promotions_[index].sprite);
    picture_->preserveAspect = true;
    caption_->text = locale_->get(promotions_[index].phrase);
}

void HouseFullScreenAd::refreshCountdown() {
    if (!countdown_) return;
    // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; a 0 is never shown while time
    // remains.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(left_)));
    if (kind_ == Kind::Interstitial)
        countdown_->text = left_ > 0 ? locale_->format("adsCloseIn", {seconds}) : "";
    else
        countdown_->text = left_ > 0 ? locale_->format("adsRewardIn", {seconds}) : locale_->get("adsRewardEarned");
}

// Only a rewarded video with time left asks first. After its countdown it finishes with true,
// while an interstitial always finishes with false, as it has no reward to report.
void HouseFullScreenAd::closePressed() {
    if (kind_ == Kind::RewardedVideo && left_ > 0) {
        question_->setActive(true);
        return;
    }
    finish(kind_ == Kind::RewardedVideo);
}

void HouseFullScreenAd::finish(bool completed) {
    // Taken out of the member first, so a second call of finish finds it empty and the opener is
    // answered once. The local copy also keeps the callback usable after the object has been given
    // up for destruction.
    auto closed = std::move(closed_);
    closed_ = nullptr;
    destroy(gameObject());
    if (closed) closed(completed);
}

}  // namespace engine
