// The home's reward buttons stand on plates down the left edge under the top bar, or in a row
// under the top bar's two rows in a portrait window. A button that is not on offer (the MP gift
// after it was taken, the weekly chests after this week's, the weekend offer on weekdays) leaves
// no gap: the others close up.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutOnResize.h"
#include "platform/ui/RectTransform.h"
#include "scenes/HomeRewardParts.h"
#include "scenes/SceneKit.h"
#include "services/DailyRewardManager.h"
#include "services/WeeklyRewardManager.h"
#include "services/dailyReward.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogHebdo.h"
#include "ui/sound/soundManager.h"
#include "ui/textblink.h"

namespace {

using engine::Vec2;
using ObjectRef = engine::Ref<engine::GameObject>;

constexpr float kSlot = 220;       // a plate's side, reference pixels, where the window has room
constexpr float kEdge = 20;        // from the window's left edge
constexpr float kGap = 14;         // between plates
constexpr float kTopBar = 160;     // the top bar's strip, landscape
constexpr float kTopBars = 310;    // its two rows, portrait
constexpr float kBottomBar = 110;  // the strip along the bottom edge
constexpr float kCaptionSize = 34;
const engine::Color kReady{255, 214, 90, 255};
const engine::Color kClosedChest{150, 150, 150, 255};

// Areas of a plate, as fractions of its side from the bottom-left.
struct Area {
    Vec2 min, max;
};
constexpr Area kPicture{{0.1f, 0.29f}, {0.9f, 0.94f}};
constexpr Area kCaption{{0.06f, 0.05f}, {0.94f, 0.30f}};
constexpr Area kKeyIcon{{0.1f, 0.08f}, {0.32f, 0.27f}};
constexpr Area kKeyCount{{0.36f, 0.05f}, {0.92f, 0.30f}};
constexpr Area kTopOfPicture{{0, 0.7f}, {1, 1}};

struct Font {
    engine::Ref<engine::Text> text;
    float size = 0;
};

struct Column {
    engine::Ref<engine::Canvas> canvas;
    std::array<ObjectRef, 4> slots;  // coin chest, MP gift, weekly chests, weekend offer
    std::vector<Font> fonts;
};

void fill(engine::GameObject& object, const Area& area) {
    auto* rt = object.getComponent<engine::RectTransform>();
    rt->anchorMin = area.min;
    rt->anchorMax = area.max;
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
}

engine::GameObject& picture(engine::GameObject& parent, const std::string& name, const std::string& art,
                            const Area& area) {
    auto& image = kit::image(parent, name, {}, art);
    image.raycastTarget = false;
    image.preserveAspect = true;
    fill(image.gameObject(), area);
    return image.gameObject();
}

engine::Text& caption(Column& column, engine::GameObject& parent, const std::string& name, const std::string& text,
                      const Area& area, engine::Color colour = engine::Color::white()) {
    auto& label = kit::label(parent, name, {}, text, kCaptionSize, colour);
    label.bold = true;
    fill(label.gameObject(), area);
    column.fonts.push_back({engine::Ref<engine::Text>(&label), kCaptionSize});
    return label;
}

std::string phrase(const char* name) { return engine::Engine::current().locale().get(name); }

void tick() { soundManager::play(&soundManager::tick); }

// A plate that is a button as a whole.
engine::Button& plateButton(engine::GameObject& canvas, const std::string& name, std::function<void()> onClick) {
    return kit::button(canvas, name, {{0, 1}, {}, {kSlot, kSlot}}, "reward_slot", "", std::move(onClick));
}

void addPulse(engine::GameObject& object, const char* state) {
    object.addComponent<engine::Animator>().addState(state, {engine::TweenKind::Pulse, 1.2f});
}

// A ready reward's caption blinks, so that it catches the eye from across the home screen.
engine::Text& blinking(engine::Text& label) {
    auto& blink = label.gameObject().addComponent<textblink>();
    blink.thetext = &label;
    blink.colorOne = kReady;
    blink.colorTwo = engine::Color::white();
    blink.lerpedColor = kReady;
    blink.duration = 0.8f;
    return label;
}

engine::GameObject& addCoinChest(Column& column, engine::GameObject& canvas, dailyReward& daily) {
    auto& plate = kit::image(canvas, "coinChestSlot", {{0, 1}, {}, {kSlot, kSlot}}, "reward_slot");
    plate.raycastTarget = false;
    auto& chest = kit::button(plate.gameObject(), "dailyCnRewardUI", {}, "reward_chest_green", "",
                              [ref = engine::Ref<dailyReward>(&daily)] {
                                  if (ref) ref->DailyRewardBtn();
                              });
    chest.disabledColor = kClosedChest;
    chest.gameObject().getComponent<engine::Image>()->preserveAspect = true;
    fill(chest.gameObject(), kPicture);
    addPulse(chest.gameObject(), "chestReady");
    daily.dailyCnRewardUI.reset(&chest.gameObject());
    daily.HiddenBtn.reset(&picture(plate.gameObject(), "HiddenBtn", "reward_cover", kPicture));
    daily.rewardText.reset(&caption(column, plate.gameObject(), "rewardText", "", kCaption));
    daily.openTxt1.reset(
        &blinking(caption(column, plate.gameObject(), "openTxt1", phrase("rewardOpen"), kCaption, kReady))
             .gameObject());
    return plate.gameObject();
}

engine::GameObject& addMpGift(Column& column, engine::GameObject& canvas, dailyReward& daily) {
    auto& gift = plateButton(canvas, "dailyMpRewardUI", [ref = engine::Ref<dailyReward>(&daily)] {
        if (ref) ref->DailyMPRewardBtn();
    });
    picture(gift.gameObject(), "mpGiftPicture", "reward_gift", kPicture);
    daily.openTxt2.reset(
        &blinking(caption(column, gift.gameObject(), "openTxt2", phrase("rewardFreeMp"), kCaption, kReady))
             .gameObject());
    daily.dailyMpRewardUI.reset(&gift.gameObject());
    gift.gameObject().setActive(false);
    return gift.gameObject();
}

// The weekly chests' plate shows the best chest the keys reach and opens the weekly panel.
engine::GameObject& addWeeklyChests(Column& column, engine::GameObject& canvas, WeeklyRewardManager& weekly) {
    auto& plate = plateButton(canvas, "KeyRewardUI", [ref = engine::Ref<WeeklyRewardManager>(&weekly)] {
        tick();
        if (!ref || !ref->hebdoRewardUI) return;
        if (auto* info = ref->hebdoRewardUI->findDescendant("hebdoFrame/btInfoHebdo"))
            info->setActive(static_cast<bool>(DialogHebdo::Instance));
        ref->hebdoRewardUI->setActive(true);
    });
    engine::GameObject& o = plate.gameObject();
    addPulse(o, "keysReady");
    auto& glow = picture(o, "HiddenKeysBtn", "rank_glow", kPicture);
    glow.setActive(false);
    weekly.HiddenKeysBtn.reset(&glow);
    const std::array<const char*, 4> art{"reward_chest_none", "reward_chest_blue", "reward_chest_silver",
                                         "reward_chest_gold"};
    for (std::size_t i = 0; i < art.size(); ++i) {
        auto& chest = picture(o, "coffres" + std::to_string(i), art[i], kPicture);
        chest.setActive(false);
        weekly.coffres[i].reset(&chest);
    }
    weekly.openTxt3.reset(&caption(column, glow, "openTxt3", phrase("rewardOpen"), kTopOfPicture, kReady).gameObject());
    picture(o, "keyIcon", "icon_key", kKeyIcon);
    auto& keys = caption(column, o, "keyRewardText", "", kKeyCount);
    keys.alignment = engine::TextAlign::Left;
    weekly.keyRewardText.reset(&keys);
    weekly.KeyRewardUI.reset(&o);
    return o;
}

engine::GameObject& addWeekendOffer(Column& column, engine::GameObject& canvas,
                                    QuillmoorGames::DailyRewardManager& clock) {
    auto& offer = plateButton(canvas, "wekendOffre", [] {
        tick();
        if (HomeManager::Instance) HomeManager::Instance->GotoShop();
    });
    picture(offer.gameObject(), "wekendOffrePicture", "reward_weekend", kPicture);
    caption(column, offer.gameObject(), "wekendOffreText", phrase("rewardWeekend"), kCaption, kReady);
    offer.gameObject().setActive(false);
    clock.wekendOffre.reset(&offer.gameObject());
    return offer.gameObject();
}

// The slots on offer first, in their order; the others after them. A hidden slot stands on the
// last shown one's place, so that it is inside the window before it first shows.
std::vector<engine::RectTransform*> slotsInOrder(const Column& c, std::size_t& shownCount) {
    std::vector<engine::RectTransform*> shown, hidden;
    for (const ObjectRef& slot : c.slots)
        if (slot) (slot->activeSelf() ? shown : hidden).push_back(slot->getComponent<engine::RectTransform>());
    shownCount = shown.size();
    shown.insert(shown.end(), hidden.begin(), hidden.end());
    return shown;
}

int shownMask(const Column& c) {
    int mask = 0;
    for (std::size_t i = 0; i < c.slots.size(); ++i)
        if (c.slots[i] && c.slots[i]->activeSelf()) mask |= 1 << i;
    return mask;
}

void layout(const Column& c) {
    if (!c.canvas) return;
    std::size_t shownCount = 0;
    const std::vector<engine::RectTransform*> slots = slotsInOrder(c, shownCount);
    const Vec2 canvas = c.canvas->size();
    const auto n = static_cast<float>(std::max<std::size_t>(shownCount, 1));
    const bool portrait = canvas.y > canvas.x;
    const float room = portrait ? canvas.x - 2 * kEdge : canvas.y - kTopBar - kBottomBar - kGap;
    const float side = std::min(kSlot, (room - (n - 1) * kGap) / n);
    const float step = side + kGap;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const float k = std::min(static_cast<float>(i), n - 1);
        if (portrait)
            slots[i]->place({0.5f, 1}, {(k - (n - 1) / 2) * step, -(kTopBars + kGap + side / 2)}, {side, side});
        else
            slots[i]->place({0, 1}, {kEdge + side / 2, -(kTopBar + side / 2 + k * step)}, {side, side});
    }
    for (const Font& f : c.fonts)
        if (f.text) f.text->fontSize = f.size * side / kSlot;
}

}  // namespace

namespace home_rewards {

void addRewardColumn(engine::GameObject& canvas, const ColumnWiring& wiring) {
    Column column;
    column.canvas.reset(canvas.getComponent<engine::Canvas>());
    column.slots = {ObjectRef(&addCoinChest(column, canvas, wiring.daily)),
                    ObjectRef(&addMpGift(column, canvas, wiring.daily)),
                    ObjectRef(&addWeeklyChests(column, canvas, wiring.weekly)),
                    ObjectRef(&addWeekendOffer(column, canvas, wiring.clock))};
    auto& watcher = engine::createGameObject("RewardColumnLayout").addComponent<engine::LayoutOnResize>();
    watcher.apply = [column] { layout(column); };
    watcher.mode = [column] { return shownMask(column); };
}

}  // namespace home_rewards
