#pragma once
// House advertising: the game's own promotions (its modes and cards, from its art) shown as
// interstitials, rewarded videos and a bottom banner, on a layer of their own above everything
// the game draws. The consent is kept in the preferences store under "adsConsent". Whether
// advertisements are available is a switch of the run (`--ads available|none`); none is
// available before initialisation, and no second full-window advertisement opens over one.
#include <string>
#include <vector>

#include "platform/ads/HouseAdParts.h"
#include "platform/ads/IAdvertisingService.h"
#include "platform/core/Object.h"

namespace engine {

class PreferencesStore;
class Localization;
class HouseFullScreenAd;
class HouseBanner;

class HouseAdvertising : public IAdvertisingService {
public:
    static constexpr const char* kConsentKey = "adsConsent";
    // Above every canvas the game makes.
    static constexpr int kLayerOrder = 1 << 20;

    // The promotions are read from <assetDir>/data/house_ads.json; a missing or damaged file is
    // logged and leaves plain advertisements.
    HouseAdvertising(PreferencesStore& prefs, const Localization& locale, const std::string& assetDir);

    void setAvailable(bool available) { available_ = available; }
    bool available() const { return available_; }
    void setDebug(bool debug) { debug_ = debug; }

    bool consentRecorded() const override;
    int recordedConsent() const override;
    void recordConsent(bool personalised) override;
    void initialize() override;
    bool initialized() const override { return initialized_; }
    bool isRewardedVideoAvailable() const override;
    bool isInterstitialAvailable() const override;
    bool isBannerAvailable() const override;
    void showRewardedVideo(RewardedAnswer answer) override;
    void showInterstitial(InterstitialAnswer answer) override;
    void showBanner() override;
    void hideBanner() override;
    bool debug() const override { return debug_; }

    // What is on screen now, for the tests and the screenshots.
    HouseFullScreenAd* fullScreenAd() const;
    bool bannerShown() const;

    const std::vector<HousePromotion>& promotions() const { return promotions_; }

private:
    bool serving() const { return initialized_ && available_; }
    GameObject& layer();

    PreferencesStore& prefs_;
    const Localization& locale_;
    std::vector<HousePromotion> promotions_;
    bool available_ = true;
    bool initialized_ = false;
    bool debug_ = false;
    Ref<GameObject> layer_;
    Ref<HouseFullScreenAd> fullScreen_;
    Ref<HouseBanner> banner_;
};

}  // namespace engine
