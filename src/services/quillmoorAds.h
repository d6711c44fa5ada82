#pragma once
// The game's side of the advertising service. A stand-in until advertising arrives: it shows no
// advertisement and no consent panel, and keeps only the player's consent to personalised
// advertising, which the settings switch records and reads through it.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

class innerShop;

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

    // The first run's consent question, then `answered` (the home opens the nickname dialog from
    // it). With no consent panel yet it answers at once, leaving the non-personalised default.
    static void askConsentThen(const std::function<void()>& answered);
};
