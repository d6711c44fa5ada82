/*
 * Decides whether the game's own promotions may be shown, and opens them as a full-window
 * advertisement or a bottom banner. Promotions are read once at construction, but nothing is
 * served until initialize has run and while the availability switch is on. A show call tests this,
 * opens its advertisement on a shared layer made on demand, and keeps a reference that later calls
 * use to see whether it is still up. Requests for full-window advertisements answer through their
 * callback, at once when refused and otherwise on closing.
 */
#include "platform/ads/HouseAdvertising.h"

#include <fstream>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/ads/HouseBanner.h"
#include "platform/ads/HouseFullScreenAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

std::vector<HousePromotion> readPromotions(const std::string& assetDir) {
    const std::string path = assetDir + "/data/house_ads.json";
    std::vector<HousePromotion> promotions;
    try {
        std::ifstream in(path);
        // Thrown so that a missing file ends in the same log line and empty list as a damaged one.
        if (!in) throw std::runtime_error("cannot be opened");
        const nlohmann::json data = nlohmann::json::parse(in);
        for (const auto& item : data.at("promotions"))
            promotions.push_back({item.at("sprite").get<std::string>(), item.at("phrase").get<std::string>()});
    } catch (const std::exception& e) {
        spdlog::warn("House advertising has no promotions, {} is unusable: {}", path, e.what());
        // Entries read before the failure go too: if the third of five lacks its phrase, the first
        // two are not kept.
        promotions.clear();
    }
    return promotions;
}

// A reference may still lead to an object that has been destroyed, so a test for null alone is not
// enough.
bool alive(const GameObject* object) { return object && !object->destroyed(); }

}  // namespace

HouseAdvertising::HouseAdvertising(PreferencesStore& prefs, const Localization& locale, const std::string& assetDir)
    : prefs_(prefs), locale_(locale), promotions_(readPromotions(assetDir)) {}

// Tests that an answer exists, whichever it was. recordedConsent gives 0 both for a refusal and
// for no answer, so this is what tells them apart.
bool HouseAdvertising::consentRecorded() const { return prefs_.hasKey(kConsentKey); }

// Anything but a stored 1 (a damaged value included) is not a consent to personalised ads.
int HouseAdvertising::recordedConsent() const { return prefs_.getInt(kConsentKey, 0) == 1 ? 1 : 0; }

void HouseAdvertising::recordConsent(bool personalised) {
    // Set before saving, so a failed write still leaves the answer in the store for this run.
    prefs_.setInt(kConsentKey, personalised ? 1 : 0);
    if (!prefs_.save()) spdlog::error("The advertising consent couldn't be written to disk; it is kept for this run");
}

void HouseAdvertising::initialize() {
    // Later calls do nothing, so it may be called again freely.
    if (initialized_) return;
    initialized_ = true;
    spdlog::info("House advertising initialised ({}, {} promotions)",
                 recordedConsent() == 1 ? "personalised" : "not personalised", promotions_.size());
}

// Full-window advertisements of both kinds share one slot: while either is up, neither kind is
// available. The banner does not depend on that slot.
bool HouseAdvertising::isRewardedVideoAvailable() const { return serving() && !fullScreenAd(); }
bool HouseAdvertising::isInterstitialAvailable() const { return serving() && !fullScreenAd(); }
bool HouseAdvertising::isBannerAvailable() const { return serving(); }

void HouseAdvertising::showRewardedVideo(RewardedAnswer answer) {
    if (!isRewardedVideoAvailable()) {
        // A refusal calls back before this method returns, with false for no reward. Callers must
        // be ready for the answer inside their own call.
        if (answer) answer(false, house_ads::kAdvertiser);
        return;
    }
    fullScreen_.reset(&HouseFullScreenAd::open(layer(), HouseFullScreenAd::Kind::RewardedVideo, locale_, promotions_,
                                               [answer = std::move(answer)](bool completed) {
                                                   if (answer) answer(completed, house_ads::kAdvertiser);
                                               }));
}

void HouseAdvertising::showInterstitial(InterstitialAnswer answer) {
    if (!isInterstitialAvailable()) {
        if (answer) answer(house_ads::kAdvertiser);
        return;
    }
    fullScreen_.reset(&HouseFullScreenAd::open(layer(), HouseFullScreenAd::Kind::Interstitial, locale_, promotions_,
                                               [answer = std::move(answer)](bool) {
                                                   if (answer) answer(house_ads::kAdvertiser);
                                               }));
}

void HouseAdvertising::showBanner() {
    // Unlike the full-window calls there is no callback, so a refused banner passes silently.
    if (!serving()) return;
    if (!bannerShown()) banner_.reset(&HouseBanner::open(layer(), locale_, promotions_));
    banner_->gameObject().setActive(true);
}

void HouseAdvertising::hideBanner() {
    if (bannerShown()) banner_->gameObject().setActive(false);
}

// Null once the advertisement has been destroyed, even if fullScreen_ still refers to it. This is
// what frees the slot for the next one without any reset.
HouseFullScreenAd* HouseAdvertising::fullScreenAd() const {
    HouseFullScreenAd* ad = fullScreen_.get();
    return ad && alive(&ad->gameObject()) ? ad : nullptr;
}

bool HouseAdvertising::bannerShown() const {
    HouseBanner* banner = banner_.get();
    return banner && alive(&banner->gameObject()) && banner->gameObject().activeSelf();
}

// Made at first use in the scene that outlives scene loads: an advertisement stays up while the
// game changes scenes under it, as a real network's would.
GameObject& HouseAdvertising::layer() {
    // Also covers a layer that has been destroyed since: a new one is made instead of returning a
    // dead object.
    if (!alive(layer_.get())) {
        GameObject& o = Runtime::current().scenes().persistentScene().createObject("HouseAdLayer");
        o.addComponent<Canvas>().sortingOrder = kLayerOrder;
        o.addComponent<RectTransform>();
        layer_.reset(&o);
    }
    return *layer_;
}

}  // namespace engine
