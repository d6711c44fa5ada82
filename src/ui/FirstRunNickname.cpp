#include "ui/FirstRunNickname.h"

#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "ui/HomeManager.h"

void FirstRunNickname::start() {
    HomeManager* home = HomeManager::Instance.get();
    if (home && !engine::Engine::current().prefs().hasKey(HomeManager::_NEWPL)) home->openNicknameAfterConsent();
}
