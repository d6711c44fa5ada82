/*
 * Decides when advertising may appear and passes each request to the advertising service, which is
 * looked up anew for each call and may be absent. `start` first settles the consent, then prepares
 * the rewarded video, the interstitial or the banner according to the role flags. Results come
 * back through callbacks: a video watched to its end reaches `CompleteMethod`, which has the shop
 * pay.
 */
#include "services/quillmoorAds.h"

#include <spdlog/spdlog.h>

#include "battle/GamePlateauManager.h"
#include "battle/sharedData.h"
#include "platform/ads/IAdvertisingService.h"
#include "platform/core/Runtime.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "progression/GameInterfaceManager.h"
#include "records/PersistentManagerScript.h"
#include "services/innerShop.h"
#include "ui/HomeManager.h"

engine::IAdvertisingService* quillmoorAds::service() {
    return engine::Runtime::current().service<engine::IAdvertisingService>();
}

void quillmoorAds::start() {
    engine::IAdvertisingService* ads = service();
    // With consent on record the service is initialised here; otherwise that waits for
    // `SetPersonalized` or `SetRandom`. A missing service counts as no consent, so the panel then
    // opens too.
    if (consentRecorded()) {
        if (ads) ads->initialize();
        // A new player who answered and left before naming themselves is asked again.
        if (isHome) askNewPlayerNickname();
    } else if (GDPRCanvas) {
        GDPRCanvas->setActive(true);
    }
    if (isShop) {
        // Availability is read once, here; the button and `showRewardedVideo` both rely on this
        // reading.
        rewardVideoIsAvailable = ads && ads->isRewardedVideoAvailable();
        if (videoAdButton) videoAdButton->interactable = rewardVideoIsAvailable;
    }
    if (isInSoloGame) {
        // The count must be loaded before `interstitialRule`, which tests it.
        NbPL = engine::Engine::current().prefs().getInt(GameInterfaceManager::kBattlesLaunchedKey, 0);
        interstitialRule();
    }
    if (isHome) hideBanner();
}

void quillmoorAds::interstitialRule() {
    // With a period of 2, battle 4 passes and battle 5 does not. Zero battles are excluded because
    // 0 % 2 is also 0, and the period is tested before the `%` so that it never divides by zero.
    if (NbPL <= 0 || pubToutesLesXParties <= 0 || NbPL % pubToutesLesXParties != 0) return;
    engine::IAdvertisingService* ads = service();
    if (!ads || !ads->isInterstitialAvailable()) return;
    if (battleRunning()) {
        spdlog::info("No interstitial while a battle is running");
        return;
    }
    // The callback may come after the scene has gone, so it holds a reference and checks it before
    // use.
    ads->showInterstitial([self = engine::Ref<quillmoorAds>(this)](const std::string& advertiser) {
        if (self) self->InterstitialClosed(advertiser);
    });
}

// Either source is enough to hold the interstitial back; with neither object present, no battle
// counts as running.
bool quillmoorAds::battleRunning() {
    if (PersistentManagerScript::Instance && PersistentManagerScript::Instance->isRunning) return true;
    const GamePlateauManager* manager = sharedData::manager();
    return manager && (manager->gameState == gameStateEnum::Playing || manager->gameState == gameStateEnum::Waiting);
}

void quillmoorAds::InterstitialClosed(const std::string& advertiser) {
    engine::IAdvertisingService* ads = service();
    if (ads && ads->debug()) spdlog::info("Interstitial closed from: " + advertiser + " -> Resume Game ");
}

// ---- consent ----

void quillmoorAds::SetPersonalized() {
    // The choice is recorded before the service is initialised, so that it starts with the
    // player's answer in place. The panel stays up until `closeGDPR`.
    recordConsent(true);
    if (engine::IAdvertisingService* ads = service()) ads->initialize();
}

void quillmoorAds::SetRandom() {
    recordConsent(false);
    if (engine::IAdvertisingService* ads = service()) ads->initialize();
}

void quillmoorAds::closeGDPR() {
    if (GDPRCanvas) GDPRCanvas->setActive(false);
    askNewPlayerNickname();
}

// Only a new player is asked: one who chose a nickname long ago keeps it.
void quillmoorAds::askNewPlayerNickname() {
    HomeManager* home = HomeManager::Instance.get();
    // The presence of the key marks a player already named; its value is not looked at.
    if (home && !engine::Engine::current().prefs().hasKey(HomeManager::_NEWPL)) home->openNicknameAfterConsent();
}

bool quillmoorAds::consentRecorded() {
    const engine::IAdvertisingService* ads = service();
    return ads && ads->consentRecorded();
}

int quillmoorAds::recordedConsent() {
    const engine::IAdvertisingService* ads = service();
    // 0 stands for a refusal as well as for no service; `consentRecorded` tells whether an answer
    // exists.
    return ads ? ads->recordedConsent() : 0;
}

void quillmoorAds::recordConsent(bool personalised) {
    if (engine::IAdvertisingService* ads = service())
        ads->recordConsent(personalised);
    else
        spdlog::error("No advertising service: the advertising consent is not recorded");
}

// ---- rewarded video ----

void quillmoorAds::showRewardedVideo() {
    engine::IAdvertisingService* ads = service();
    // The flag is set only by `start` in the shop, so a copy in another role stops here.
    if (!rewardVideoIsAvailable || !ads) {
        spdlog::info("reward Video Is not Available");
        return;
    }
    ads->showRewardedVideo([self = engine::Ref<quillmoorAds>(this)](bool completed, const std::string& advertiser) {
        if (self) self->CompleteMethod(completed, advertiser);
    });
}

void quillmoorAds::CompleteMethod(bool completed, const std::string& advertiser) {
    // A video broken off early, or one ended without a shop attached, pays nothing.
    if (!completed || !isShop) return;
    spdlog::debug("Rewarded video from {} watched to the end: the shop pays it", advertiser);
    isShop->vid2mp();
}

// ---- banner ----

void quillmoorAds::showBanner() {
    engine::IAdvertisingService* ads = service();
    if (ads && ads->isBannerAvailable()) ads->showBanner();
}

void quillmoorAds::switchBanner() {
    // Unlike `showBanner`, this does not ask first whether a banner is available.
    if (engine::IAdvertisingService* ads = service()) ads->showBanner();
}

void quillmoorAds::hideBanner() {
    if (engine::IAdvertisingService* ads = service()) ads->hideBanner();
}
