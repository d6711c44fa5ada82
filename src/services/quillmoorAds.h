#pragma once
// The game's side of the advertising service, one copy in each scene that shows advertising,
// set up by the scene for its role: on the home screen it asks for the consent on first use and
// hides the banner; in the battle against the computer it shows an interstitial every
// `pubToutesLesXParties` battles launched, before the battle begins; in the shop it offers a
// rewarded video that pays 2 MP. Its statics show and hide the banner and keep the consent,
// which the settings switch records and reads through them.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

class innerShop;

namespace engine {
class IAdvertisingService;
}

class quillmoorAds : public engine::Component {
public:
    // The consent panel; may be absent.
    engine::Ref<engine::GameObject> GDPRCanvas;
    // The shop screen; set only in the shop.
    engine::Ref<innerShop> isShop;
    bool isInSoloGame = false;
    bool isInLocalMultiGame = false;
    bool rewardVideoIsAvailable = false;
    bool isHome = false;
    engine::Ref<engine::Button> videoAdButton;
    // Battles launched, read at start; an interstitial every `pubToutesLesXParties` of them.
    int NbPL = 0;
    int pubToutesLesXParties = 2;

    void start() override;
    void closeGDPR();
    void SetRandom();
    void SetPersonalized();
    void showRewardedVideo();
    static void showBanner();
    static void switchBanner();
    static void hideBanner();
    void CompleteMethod(bool completed, const std::string& advertiser);
    void InterstitialClosed(const std::string& advertiser);

    // 1 personalised, 0 not; absent until the player chooses.
    static constexpr const char* kConsentKey = "adsConsent";

    static bool consentRecorded();
    // The recorded consent, 1 for personalised; non-personalised (0) until the player chooses.
    static int recordedConsent();
    // Written to disk at once: a choice about personal data is never lost.
    static void recordConsent(bool personalised);

private:
    void interstitialRule();
    // A battle is under way (shots are being fired): no interstitial may cover it.
    static bool battleRunning();
    void askNewPlayerNickname();
    static engine::IAdvertisingService* service();
};
