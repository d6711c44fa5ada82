#pragma once
// The settings panel: music, sound effects, personalised advertising and sign-in switches, each
// shown as a knob, and links to web pages. The music and effects switches are the preference keys
// the sound managers read. The panel slides in over the home when its animator plays "ConfigOpen"
// (the home's gear button does) and out on "ConfigClose"; it is hidden while closed.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Animator.h"

class Config : public engine::Component {
public:
    static inline engine::InstanceSlot<Config> Instance;
    static constexpr const char* kOpenState = "ConfigOpen";
    static constexpr const char* kCloseState = "ConfigClose";

    // The panel is on the home screen: its knobs are set at start and the home's configAnim is
    // given its animator.
    bool onHome = false;
    engine::Sprite knobOn, knobOff;
    // The four switches, each an object with an image that shows its knob.
    engine::Ref<engine::GameObject> oMus, oSFx, oAds, oGpg;
    // The game services' frame, message, logo and leaderboard button, hidden until start.
    engine::Ref<engine::GameObject> sysAndroid, sysMsgAndroid, sysLogoAndroid, sysLeaderBAndroid;
    // The same for iOS, never shown here.
    engine::Ref<engine::GameObject> sysIOS, sysMsgIOS, sysLogoIOS, sysLeaderBIOS;
    // The sliding panel with its animator, and the shade over the home behind it.
    engine::Ref<engine::GameObject> panel, shade;
    engine::Ref<engine::Animator> panelAnim;

    // Every knob from the state it stands for.
    void CheckBtns();
    void switchBtn(engine::GameObject* bouton, bool OnOff);
    void GpgBtn(engine::GameObject* bouton);
    void AdsBtn(engine::GameObject* bouton);
    void MusicBtn(engine::GameObject* bouton);
    void SFxBtn(engine::GameObject* bouton);
    void gotoURL(const std::string& urlto);

    // Shown and not closing; what the back key asks before it closes the panel.
    bool isOpen() const;
    // Slides the panel out; nothing when it is not open.
    void close();

    void awake() override;
    void start() override;
    // The panel follows its animator: shown when an opening starts, hidden when a closing ends.
    void update() override;

private:
    void showPanel(bool shown);
    // Switches the 0/1 setting under `key` and its knob; returns whether it is now on.
    bool flipSetting(const char* key, engine::GameObject* bouton);
};
