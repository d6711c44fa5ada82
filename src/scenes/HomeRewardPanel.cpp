// The reward panel: a dimmed backdrop that takes every tap, the chest over its turning rays, up to
// three rows of amounts with their icons, and the button that closes it.
#include <array>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/HomeRewardParts.h"
#include "scenes/SceneKit.h"
#include "services/RewardController.h"
#include "ui/CloseOnBackKey.h"
#include "ui/RewardChestOpening.h"
#include "ui/SunburstSpin.h"

namespace {

using engine::Vec2;
using Field = RewardController::Part RewardController::*;

const engine::Color kDim{0, 0, 0, 185};
const engine::Color kPlate{24, 22, 12, 200};
const engine::Color kGold{255, 214, 90, 255};
// The rays and all five chests share this centre, so whichever chest is shown sits in the middle
// of the rays.
const Vec2 kChestCentre{0, 150};
const Vec2 kChestSize{400, 333};
// With the widths below, a plate spans x from -110 to 190 and its icon from -202 to -118, which
// leaves 8 between them.
constexpr float kRowX = 40, kIconX = -160;
const Vec2 kRowSize{300, 84};
const Vec2 kIconSize{84, 84};
// Rows are 96 apart and 84 tall, so 12 stays free between them. The last one ends at -324, above
// the close button's top edge at -355.
constexpr std::array<float, 3> kRowY{-90, -186, -282};
constexpr float kAmountSize = 62, kTitleSize = 80, kCloseSize = 46;

// The member pointer lets one loop both build a chest and store it in the matching controller
// field.
struct Chest {
    Field field;
    const char* name;
    const char* art;
};
const std::array<Chest, 5> kChests{{
    {&RewardController::coffreVert, "coffreVert", "reward_chest_green"},
    {&RewardController::coffreMarron, "coffreMarron", "reward_chest_brown"},
    {&RewardController::coffreBleu, "coffreBleu", "reward_chest_blue"},
    {&RewardController::coffreArgent, "coffreArgent", "reward_chest_silver"},
    {&RewardController::coffreOr, "coffreOr", "reward_chest_gold"},
}};

struct Icon {
    Field field;
    const char* name;
    const char* art;
    // Index into kRowY, used unchecked, so it must stay between 0 and 2.
    std::size_t row;
};
// Three icons stand on row 0 at the same spot, so showing two of them together would draw one over
// the other.
const std::array<Icon, 5> kIcons{{
    {&RewardController::coinsUI, "coinsUI", "icon_coin", 0},
    {&RewardController::MpUI, "MpUI", "icon_mp", 0},
    {&RewardController::coinsUI2, "coinsUI2", "icon_coin", 0},
    {&RewardController::xpUI2, "xpUI2", "reward_xp", 1},
    {&RewardController::MpUI2, "MpUI2", "icon_mp", 2},
}};

// A picture that only decorates: taps go through it to the backdrop.
engine::GameObject& picture(engine::GameObject& parent, const std::string& name, const std::string& art) {
    // The place is left empty because the callers give position and size to the ScaledBlock
    // instead.
    auto& image = kit::image(parent, name, {}, art);
    image.raycastTarget = false;
    image.preserveAspect = true;
    image.gameObject().setActive(false);
    return image.gameObject();
}

// The rays are made before the chests so that they draw behind them.
void addChests(engine::GameObject& panel, RewardController& controller, ScaledBlock& block) {
    auto& rays = picture(panel, "sunburst", "reward_sunburst");
    rays.addComponent<SunburstSpin>();
    block.add(rays, kChestCentre, {760, 760});
    controller.sunburst.reset(&rays);
    for (const Chest& c : kChests) {
        auto& chest = picture(panel, c.name, c.art);
        auto& opening = chest.addComponent<RewardChestOpening>();
        opening.closedSprite = c.art;
        // The open picture's name is derived: "reward_chest_blue" gives "reward_chest_blue_open".
        // A chest added to kChests needs both sprites.
        opening.openSprite = std::string(c.art) + "_open";
        block.add(chest, kChestCentre, kChestSize);
        (controller.*c.field).reset(&chest);
    }
}

// Block 1 is the single amount, blocks 2 to 4 the rows of a chest with several.
void addAmounts(engine::GameObject& panel, RewardController& controller, ScaledBlock& block) {
    // This array and the next are parallel: index i must name a plate and the label that belongs
    // on it.
    const std::array<Field, 4> blocks{&RewardController::blocTexte1, &RewardController::blocTexte2,
                                      &RewardController::blocTexte3, &RewardController::blocTexte4};
    const std::array<engine::Ref<engine::Text> RewardController::*, 4> labels{
        &RewardController::rewardTxt, &RewardController::rewardTxt2, &RewardController::rewardTxt3,
        &RewardController::rewardTxt4};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        auto& plate = kit::image(panel, "blocTexte" + n, {}, "", kPlate);
        plate.raycastTarget = false;
        // The first label has no digit while its plate does: i = 0 makes "blocTexte1" with
        // "rewardTxt", i = 1 makes "blocTexte2" with "rewardTxt2".
        auto& amount = kit::label(plate.gameObject(), i == 0 ? "rewardTxt" : "rewardTxt" + n, {}, "", kAmountSize,
                                  kGold, engine::TextAlign::Left);
        amount.bold = true;
        // The label stretches with its plate, so only the plate joins the block as a rectangle;
        // the font size has to be registered separately.
        amount.gameObject().getComponent<engine::RectTransform>()->stretch(24, 4, 12, 4);
        // Blocks 1 and 2 both take row 0 and blocks 3 and 4 take rows 1 and 2, so the single
        // amount stands where the first of several would.
        block.add(plate.gameObject(), {kRowX, kRowY[i == 0 ? 0 : i - 1]}, kRowSize);
        block.font(amount, kAmountSize);
        (controller.*blocks[i]).reset(&plate.gameObject());
        (controller.*labels[i]).reset(&amount);
        // Hiding the plate hides its label too, but not the icon beside it, which is a separate
        // child of the panel.
        plate.gameObject().setActive(false);
    }
    for (const Icon& icon : kIcons) {
        auto& shown = picture(panel, icon.name, icon.art);
        block.add(shown, {kIconX, kRowY[icon.row]}, kIconSize);
        (controller.*icon.field).reset(&shown);
    }
}

void addCloseButton(engine::GameObject& panel, RewardController& controller, ScaledBlock& block) {
    const Vec2 size{340, 110};
    auto& close = kit::button(panel, "closeReward", {{0.5f, 0.5f}, {}, size}, "button_green",
                              engine::Engine::current().locale().get("rewardCollect"),
                              [ref = engine::Ref<RewardController>(&controller)] {
                                  if (ref) ref->exitReward();
                              });
    block.add(close.gameObject(), {0, -410}, size);
    // The caption is found by the button's name with "Text" after it. If the lookup fails, its
    // font stays out of the block and does not scale with the button.
    if (auto* caption = close.gameObject().findChild("closeRewardText"))
        block.font(*caption->getComponent<engine::Text>(), kCloseSize);
}

}  // namespace

namespace home_rewards {

// Every part joins `block` before this returns, because addHomeRewards then copies the block into
// its resize handler.
RewardController& addRewardPanel(engine::GameObject& canvas, ScaledBlock& block) {
    auto& backdrop = kit::image(canvas, "rewardedUI", {}, "", kDim);
    backdrop.rectTransform()->stretch();
    engine::GameObject& panel = backdrop.gameObject();
    auto& controller = panel.addComponent<RewardController>();
    // The back key and the close button both go through exitReward, so the panel closes the same
    // way from either.
    panel.addComponent<CloseOnBackKey>().close = [ref = engine::Ref<RewardController>(&controller)] {
        if (ref) ref->exitReward();
    };
    addChests(panel, controller, block);
    auto& title =
        kit::label(panel, "rewardTitle", {}, engine::Engine::current().locale().get("rewardTitle"), kTitleSize, kGold);
    title.bold = true;
    block.add(title.gameObject(), {0, 440}, {900, 110});
    block.font(title, kTitleSize);
    addAmounts(panel, controller, block);
    addCloseButton(panel, controller, block);
    // Hidden once everything is wired. The panel is kept rather than destroyed, so the daily and
    // weekly managers can hold on to it.
    panel.setActive(false);
    return controller;
}

}  // namespace home_rewards
