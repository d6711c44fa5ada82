// The centre of the home screen (the title, the three mode buttons, the cards, shop and ranks
// buttons) and its bottom bar (version, rate and sound buttons). The layout places the centre's
// children; positions here are only where they start.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/RectTransform.h"
#include "records/PersistentManagerScript.h"
#include "scenes/HomeScreenParts.h"
#include "scenes/SceneKit.h"
#include "ui/DisabledMark.h"
#include "ui/HomeManager.h"
#include "ui/sound/soundManager.h"

namespace home_screen {

namespace {

constexpr engine::Vec2 kModeSize{400, 250}, kExtraSize{300, 100}, kTitleSize{1100, 150}, kCornerButton{96, 96};
// From the right edge to the sound button's centre, and between the two corner buttons.
constexpr float kCornerRight = 70, kCornerGap = 24;

using ModeEntry = void (HomeManager::*)(engine::GameObject*);

// The entry method receives the button's own object, which lets one click handler in addMode serve
// every mode.
struct Mode {
    const char* name;
    const char* icon;
    const char* caption;
    ModeEntry entry;
};

// The order is relied on: addCentre puts entry i into parts.modes[i], then takes index 1 as the
// local button and index 2 as the online one.
const Mode kModes[3] = {{"btIA", "home_icon_computer", "homeComputer", &HomeManager::GotoP1vsAI},
                        {"btML", "home_icon_lan", "homeLocal", &HomeManager::GotoLocalP1vsP2},
                        {"btMO", "home_icon_online", "homeOnline", &HomeManager::GotoOnlineP1vsP2}};

// The icon, caption and offline mark are children of the plate, so they move with it when the
// layout places the button.
engine::GameObject& addMode(engine::GameObject& centre, const Mode& mode) {
    auto& button = hoverButton(centre, mode.name, {0, 0}, kModeSize, "home_mode_plate", "");
    engine::GameObject& plate = button.gameObject();
    // With raycastTarget off, a press on the icon reaches the plate beneath, which is the button.
    kit::image(plate, "icon", {{0.5f, 0.5f}, {0, 28}, {220, 140}}, mode.icon).raycastTarget = false;
    auto& caption = kit::label(plate, "caption", {{0.5f, 0.5f}, {0, -78}, {350, 64}}, phrase(mode.caption), 40);
    caption.bold = true;
    caption.color = engine::Color::white();
    auto& mark = kit::image(plate, "offlineMark", {{1, 1}, {-46, -46}, {72, 72}}, "home_offline");
    mark.raycastTarget = false;
    mark.gameObject().setActive(false);
    auto& disabled = plate.addComponent<DisabledMark>();
    disabled.button.reset(&button);
    disabled.mark.reset(&mark.gameObject());
    // The plate is held by Ref: if it is gone when the handler runs, the tick still plays but no
    // mode is entered.
    button.onClick.addListener(
        withHome([entry = mode.entry, ref = engine::Ref<engine::GameObject>(&plate)](HomeManager& home) {
            soundManager::play(&soundManager::tick);
            if (ref) (home.*entry)(ref.get());
        }));
    return plate;
}

// Unlike a mode button, an extra button names no HomeManager method here; its click goes through
// dispatchClick, which is given the button's object.
engine::GameObject& addExtra(engine::GameObject& centre, const char* name, const char* sprite, const char* caption) {
    auto& button = hoverButton(centre, name, {0, 0}, kExtraSize, sprite, phrase(caption));
    button.onClick.addListener(dispatchClick(button.gameObject()));
    return button.gameObject();
}

void addTitle(engine::GameObject& centre, HomeScreenParts& parts) {
    auto& banner = kit::image(centre, "titleBanner", {{0.5f, 0.5f}, {0, 0}, kTitleSize}, "banner");
    banner.raycastTarget = false;
    auto& title = kit::label(banner.gameObject(), "title", {}, phrase("title"), 96);
    // Stretched over the banner with fixed margins, the text follows the banner when its size
    // changes. For the same reason parts.title holds the banner and not the text.
    title.gameObject().getComponent<engine::RectTransform>()->stretch(90, 18, 90, 18);
    title.bold = true;
    parts.title.reset(&banner.gameObject());
}

// Without a stored setting the sound counts as on; only the exact value "off" gives the other
// picture. This serves the first picture alone: after a click, the listener in addBottomBar reads
// muteState from the record instead.
const char* soundIcon() {
    return engine::Engine::current().prefs().getString("setsound", "on") == "off" ? "icon_sound_off" : "icon_sound_on";
}

}  // namespace

// Fills parts while it builds. The local and online buttons are taken from parts.modes, so the
// loop must have run first. The extras are indexed as cards 0, shop 1 and ranks 2.
void addCentre(engine::GameObject& canvas, HomeScreenParts& parts) {
    auto& centre = engine::createGameObject("HomeCentre", &canvas);
    centre.addComponent<engine::RectTransform>();
    parts.centre.reset(&centre);
    addTitle(centre, parts);
    for (std::size_t i = 0; i < parts.modes.size(); ++i) parts.modes[i].reset(&addMode(centre, kModes[i]));
    parts.local = parts.modes[1]->getComponent<engine::Button>();
    parts.online = parts.modes[2]->getComponent<engine::Button>();
    parts.extras[0].reset(&addExtra(centre, "BoutonCartes", "button_blue", "homeCards"));
    parts.extras[1].reset(&addExtra(centre, "BoutonShop", "button_green", "homeShop"));
    auto& ranks = hoverButton(centre, "BoutonRangs", {0, 0}, kExtraSize, "button_grey", phrase("homeRanks"));
    ranks.onClick.addListener(withHome([](HomeManager& home) {
        soundManager::play(&soundManager::tick);
        home.seeRank();
    }));
    parts.extras[2].reset(&ranks.gameObject());
}

void addBottomBar(engine::GameObject& canvas, HomeScreenParts& parts) {
    auto& bar = engine::createGameObject("HomeBottomBar", &canvas);
    // Along the whole bottom edge; the layout sets where the version stands.
    auto& rt = bar.addComponent<engine::RectTransform>();
    // The anchors span the parent's bottom edge, so a sizeDelta.x of 0 means the parent's full
    // width. With the pivot at the bottom, the bar's height rises from that edge.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 0};
    rt.sizeDelta = {0, kBottomSize.y};
    parts.bottom.reset(&bar);
    auto& version =
        kit::label(bar, "versionTxt", {{0.5f, 0.5f}, {0, 0}, {320, 44}}, "", 28, engine::Color{255, 255, 255, 210});
    parts.version.reset(&version);
    auto& rate = hoverButton(bar, "BoutonRateUs", {0, 0}, kCornerButton, "home_star", "");
    // The rate button's centre is 70 + 96 + 24 = 190 from the right edge. It covers 142 to 238 and
    // the sound button 22 to 118, which leaves the gap of 24 between them.
    rate.gameObject().getComponent<engine::RectTransform>()->place(
        {1, 0.5f}, {-kCornerRight - kCornerButton.x - kCornerGap, 0}, kCornerButton);
    rate.onClick.addListener(dispatchClick(rate.gameObject()));
    auto& sound = hoverButton(bar, "BoutonsDeControleSon", {0, 0}, kCornerButton, soundIcon(), "");
    sound.gameObject().getComponent<engine::RectTransform>()->place({1, 0.5f}, {-kCornerRight, 0}, kCornerButton);
    // This listener must be added before the one below, which reads the mute state that the click
    // changes.
    sound.onClick.addListener(dispatchClick(sound.gameObject()));
    // The quick mute's state is the picture: the click has flipped it by now.
    sound.onClick.addListener([image = engine::Ref<engine::Image>(sound.gameObject().getComponent<engine::Image>())] {
        if (image)
            image->setSprite(PersistentManagerScript::get().muteState == "off" ? "icon_sound_off" : "icon_sound_on");
    });
}

}  // namespace home_screen
