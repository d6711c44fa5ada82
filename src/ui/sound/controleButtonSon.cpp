/*
 * Turns a click into a quick mute change. OnButtonState is first read from the shared muteState
 * after a short delay; from then on each click inverts it, picks the sprite from it and writes it
 * back to PersistentManagerScript and to "setsound". The pointer entering or leaving only changes
 * the scale.
 */
#include "ui/sound/controleButtonSon.h"

#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Image.h"
#include "records/PersistentManagerScript.h"

namespace {

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }

void flipMute(engine::AudioSource* source) {
    if (source) source->mute = !source->mute;
}

}  // namespace

void controleButtonSon::awake() { bindInvokable("showMuteState", &controleButtonSon::showMuteState); }

void controleButtonSon::start() {
    rt = getComponent<engine::RectTransform>();
    // musicManager and soundManager fill muteState in their own start hooks, so an immediate read
    // could come before them.
    invoke("showMuteState", kShowStateDelay);
}

void controleButtonSon::showMuteState() {
    OnButtonState = PersistentManagerScript::get().muteState != "off";
    showSprite(OnButtonState ? onSound : offSound);
}

void controleButtonSon::OnClick() {
    setScale(kHoverScale);
    MuteSound();
}

void controleButtonSon::OnOver() { setScale(kHoverScale); }

void controleButtonSon::OnExit() { setScale(1.0f); }

void controleButtonSon::MuteSound() {
    // A setting other than 1 leaves its source alone; the sprite and the stored state change
    // regardless.
    if (prefs().getInt("mainMusic", 0) == 1) flipMute(musicAudio.get());
    if (prefs().getInt("mainSFx", 0) == 1) flipMute(SfxAudio.get());
    OnButtonState = !OnButtonState;
    showSprite(OnButtonState ? onSound : offSound);
    const std::string value = OnButtonState ? "on" : "off";
    PersistentManagerScript::get().muteState = value;
    prefs().setString("setsound", value);
}

void controleButtonSon::showSprite(const engine::Sprite& sprite) {
    if (auto* image = getComponent<engine::Image>()) image->sprite = sprite;
}

void controleButtonSon::setScale(float scale) {
    engine::Transform& t = rt ? rt->transform() : transform();
    t.setLocalScale({scale, scale, 1.0f});
}
