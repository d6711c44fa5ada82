/*
 * Does nothing without a home manager or once the `_NEWPL` key exists; the callback rechecks the
 * home, which may have gone meanwhile.
 */
#include "ui/FirstRunNickname.h"

#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "services/quillmoorAds.h"
#include "ui/HomeManager.h"

void FirstRunNickname::start() {
    HomeManager* home = HomeManager::Instance.get();
    if (!home || engine::Engine::current().prefs().hasKey(HomeManager::_NEWPL)) return;
    quillmoorAds::askConsentThen([ref = engine::Ref<HomeManager>(home)] {
        if (ref) ref->openNicknameAfterConsent();
    });
}
