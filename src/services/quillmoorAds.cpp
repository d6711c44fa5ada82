#include "services/quillmoorAds.h"

#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"

namespace {
engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }
}  // namespace

bool quillmoorAds::consentRecorded() { return prefs().hasKey(kConsentKey); }

int quillmoorAds::recordedConsent() { return prefs().getInt(kConsentKey, 0) == 1 ? 1 : 0; }

void quillmoorAds::recordConsent(bool personalised) {
    prefs().setInt(kConsentKey, personalised ? 1 : 0);
    prefs().save();
}

void quillmoorAds::askConsentThen(const std::function<void()>& answered) {
    if (answered) answered();
}

void quillmoorAds::start() {}
void quillmoorAds::closeGDPR() {}
void quillmoorAds::SetRandom() {}
void quillmoorAds::SetPersonalized() {}
void quillmoorAds::showRewardedVideo() {}
void quillmoorAds::showBanner() {}
void quillmoorAds::switchBanner() {}
void quillmoorAds::hideBanner() {}
void quillmoorAds::CompleteMethod(bool, const std::string&) {}
void quillmoorAds::InterstitialClosed(const std::string&) {}
