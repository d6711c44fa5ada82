// The home screen's top bar: the profile block (rank badge, nickname, experience bar), the coin
// and MP counters with their information buttons, and the settings button. Positions are from
// each group's centre, in its own reference pixels.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scenes/HomeScreenParts.h"
#include "scenes/SceneKit.h"
#include "ui/HomeButtonHover.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogProfil.h"
#include "ui/sound/soundManager.h"

namespace home_screen {

namespace {

const engine::Color kShadowInk{255, 255, 255, 255};
constexpr engine::Vec2 kInfoSize{56, 56};

// Anchors the group to the middle of the canvas with no offset, so it stays centred until the
// layout moves it.
engine::GameObject& group(engine::GameObject& canvas, const std::string& name, engine::Vec2 size) {
    auto& object = engine::createGameObject(name, &canvas);
    object.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, size);
    return object;
}

engine::Text& text(engine::GameObject& parent, const std::string& name, engine::Vec2 position, engine::Vec2 size,
                   float fontSize, engine::TextAlign align) {
    auto& label = kit::label(parent, name, {{0.5f, 0.5f}, position, size}, "", fontSize, kShadowInk, align);
    label.bold = true;
    return label;
}

void tick() { soundManager::play(&soundManager::tick); }

// `info` is copied into the handler and handed to showInfo at the tap: 1 comes from the experience
// bar, 2 from the coins, 3 from the MP counter. withHome finds the manager only then, so the
// button can be built before it.
engine::Button& infoButton(engine::GameObject& parent, const std::string& name, engine::Vec2 position, int info) {
    auto& button = hoverButton(parent, name, position, kInfoSize, "home_info", "");
    button.onClick.addListener(withHome([info](HomeManager& home) {
        tick();
        home.showInfo(info);
    }));
    return button;
}

// The back image carries the slider and the fill is its child, so placing the back places both.
// The bar only displays a value: it is not interactable, and the fill takes no pointer hits.
engine::Slider& experienceBar(engine::GameObject& plate, engine::Vec2 position, engine::Vec2 size) {
    auto& back = kit::image(plate, "expBar", {{0.5f, 0.5f}, position, size}, "loading_bar_back");
    auto& fill = kit::image(back.gameObject(), "expBarFill", {}, "loading_bar_fill");
    fill.raycastTarget = false;
    fill.gameObject().getComponent<engine::RectTransform>()->stretch();
    auto& bar = back.gameObject().addComponent<engine::Slider>();
    bar.interactable = false;
    bar.fillRect = fill.gameObject().getComponent<engine::RectTransform>();
    return bar;
}

}  // namespace

void addProfile(engine::GameObject& canvas, HomeScreenParts& parts, bool withDialogs) {
    auto& block = group(canvas, "TopBarProfile", kProfileSize);
    parts.profile.reset(&block);
    auto& plate = kit::image(block, "BoutonProfil", {}, "home_plate_profile");
    plate.gameObject().getComponent<engine::RectTransform>()->stretch();
    parts.badge = &kit::image(plate.gameObject(), "rankLevel", {{0.5f, 0.5f}, {-215, 0}, {108, 108}}, "rank_0");
    parts.nickname = &text(plate.gameObject(), "nickNameAffiche", {55, 28}, {410, 52}, 38, engine::TextAlign::Left);
    parts.expBar = &experienceBar(plate.gameObject(), {30, -30}, {380, 38});
    // The caption is a child of the bar, so parts.expBar must be set before this line.
    parts.experience = &text(parts.expBar->gameObject(), "expBarTxt", {0, 0}, {360, 34}, 24, engine::TextAlign::Center);
    // The badge, texts and bar are already noted in `parts` by now. What follows adds only taps,
    // the badge's hover effect and the information button, so a screen without dialogs still shows
    // the same values.
    if (!withDialogs) return;
    plate.gameObject().addComponent<engine::Button>().onClick.addListener([] {
        tick();
        if (DialogProfil::Instance) DialogProfil::Instance->Show();
    });
    parts.badge->gameObject().addComponent<HomeButtonHover>();
    parts.badge->gameObject().addComponent<engine::Button>().onClick.addListener(withHome([](HomeManager& home) {
        tick();
        home.seeRank();
    }));
    infoButton(plate.gameObject(), "infoXP", {245, -30}, 1);
}

namespace {

// `kind` builds the object names and the icon's sprite, so "coin" needs a sprite called icon_coin.
// Any other kind takes the MP names for its text and button. An `info` of 0 means no button, so 0
// cannot serve as a topic number.
void addCounter(engine::GameObject& counters, const std::string& kind, float x, int info,
                engine::Ref<engine::Text>& out) {
    auto& plate = kit::image(counters, kind + "Plate", {{0.5f, 0.5f}, {x, 0}, {310, 96}}, "home_plate_counter");
    kit::image(plate.gameObject(), kind + "Icon", {{0.5f, 0.5f}, {-112, 0}, {64, 64}}, "icon_" + kind).raycastTarget =
        false;
    out = &text(plate.gameObject(), kind == "coin" ? "tunBarTxt" : "mpBarTxt", {-5, 0}, {150, 60}, 40,
                engine::TextAlign::Left);
    if (info != 0) infoButton(plate.gameObject(), kind == "coin" ? "infoGold" : "infoMP", {115, 0}, info);
}

}  // namespace

void addCounters(engine::GameObject& canvas, HomeScreenParts& parts, bool withDialogs) {
    auto& counters = group(canvas, "TopBarCounters", kCountersSize);
    // Plates 310 wide centred at -165 and 165 span -320 to -10 and 10 to 320: they fill the 640 of
    // kCountersSize with a gap of 20 between them.
    addCounter(counters, "coin", -165, withDialogs ? 2 : 0, parts.coins);
    addCounter(counters, "mp", 165, withDialogs ? 3 : 0, parts.mps);
    parts.counters.reset(&counters);
}

void addTopBar(engine::GameObject& canvas, HomeScreenParts& parts) {
    addProfile(canvas, parts, true);
    addCounters(canvas, parts, true);
    // The click is dispatched on the object's name, so renaming "BoutonsDeConfig" changes what it
    // does. The button itself is the group the layout places, with no wrapper around it.
    auto& config = hoverButton(canvas, "BoutonsDeConfig", {0, 0}, kConfigSize, "home_gear", "");
    config.onClick.addListener(dispatchClick(config.gameObject()));
    parts.config.reset(&config.gameObject());
}

}  // namespace home_screen
