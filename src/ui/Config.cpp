#include "ui/Config.h"

#include <initializer_list>

#include "platform/core/GameObject.h"
#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OpenUrl.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Image.h"
#include "records/PersistentManagerScript.h"
#include "services/GameServicesScript.h"
#include "services/quillmoorAds.h"
#include "ui/HomeManager.h"
#include "ui/sound/musicManager.h"
#include "ui/sound/soundManager.h"

namespace {

constexpr const char* kMusicKey = "mainMusic";
constexpr const char* kEffectsKey = "mainSFx";

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }

bool isOne(const char* key) { return prefs().getInt(key, 0) == 1; }

// A switch is a choice the player expects to find again after a crash.
void store(const char* key, int value) {
    prefs().setInt(key, value);
    prefs().save();
}

bool quickMuted() { return PersistentManagerScript::get().muteState == "off"; }

void show(const engine::Ref<engine::GameObject>& object) {
    if (object) object->setActive(true);
}

}  // namespace

void Config::awake() { engine::registerNewest(Instance, *this); }

void Config::start() {
    // The home's gear button opens the panel through this animator.
    if (HomeManager* home = HomeManager::Instance.get(); home && onHome) home->configAnim = panelAnim;
    if (onHome) CheckBtns();
    for (const auto* part : {&sysAndroid, &sysMsgAndroid, &sysLogoAndroid, &sysLeaderBAndroid}) show(*part);
}

void Config::update() {
    if (!panelAnim || !panel) return;
    const std::string& state = panelAnim->currentState();
    if (state == kOpenState && !panel->activeSelf())
        showPanel(true);
    else if (state == kCloseState && panel->activeSelf() && !panelAnim->isPlaying())
        showPanel(false);
}

void Config::showPanel(bool shown) {
    panel->setActive(shown);
    if (shade) shade->setActive(shown);
    // The sign-in may have been answered, or the sound switched, since the knobs were last set.
    if (shown) CheckBtns();
}

bool Config::isOpen() const {
    return panel && panel->activeSelf() && !(panelAnim && panelAnim->currentState() == kCloseState);
}

void Config::close() {
    if (isOpen() && panelAnim) panelAnim->play(kCloseState);
}

void Config::CheckBtns() {
    const GameServicesScript* services = GameServicesScript::Instance.get();
    switchBtn(oGpg.get(), services && services->isAuthed);
    switchBtn(oAds.get(), quillmoorAds::recordedConsent() == 1);
    switchBtn(oMus.get(), isOne(kMusicKey));
    switchBtn(oSFx.get(), isOne(kEffectsKey));
}

void Config::switchBtn(engine::GameObject* bouton, bool OnOff) {
    if (!bouton) return;
    if (auto* image = bouton->getComponent<engine::Image>()) image->sprite = OnOff ? knobOn : knobOff;
}

void Config::GpgBtn(engine::GameObject* bouton) {
    if (isOne(GameServicesScript::kSignInKey)) {
        GameServicesScript::SignOut();
        store(GameServicesScript::kSignInKey, 0);
        switchBtn(bouton, false);
        return;
    }
    GameServicesScript::reSignIn();
    // On at once: the player sees the request taken, whatever the sign-in answers later.
    switchBtn(bouton, true);
}

void Config::AdsBtn(engine::GameObject* bouton) {
    const bool personalised = quillmoorAds::recordedConsent() != 1;
    quillmoorAds::recordConsent(personalised);
    switchBtn(bouton, personalised);
}

bool Config::flipSetting(const char* key, engine::GameObject* bouton) {
    const bool on = !isOne(key);
    store(key, on ? 1 : 0);
    switchBtn(bouton, on);
    return on;
}

void Config::MusicBtn(engine::GameObject* bouton) {
    const bool on = flipSetting(kMusicKey, bouton);
    musicManager* music = musicManager::Instance.get();
    if (!music) return;
    if (!on) {
        music->MainMuteMusic();
        return;
    }
    // The quick mute still holds: the music comes back silent while it says "off".
    if (music->musicAudioSource) music->musicAudioSource->mute = quickMuted();
    music->MainPlayMusic();
}

void Config::SFxBtn(engine::GameObject* bouton) {
    const bool on = flipSetting(kEffectsKey, bouton);
    soundManager* sounds = soundManager::Instance.get();
    if (!sounds) return;
    // As for the music: unmuted only when the quick mute lets sound through, so that the two
    // sources keep flipping in step.
    if (on && !quickMuted())
        sounds->MainPlaySFx();
    else
        sounds->MainMuteSFx();
    if (on) sounds->playFXSound(sounds->youWin);
}

void Config::gotoURL(const std::string& urlto) { engine::openUrl(urlto); }
