// The weekly chests panel: the three chests side by side with what each costs in keys; only the
// chests the keys reach can be tapped. Its "i" asks the weekly dialog for the chests' odds.
#include <array>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/HomeRewardParts.h"
#include "scenes/SceneKit.h"
#include "services/WeeklyRewardManager.h"
#include "ui/CloseOnBackKey.h"
#include "ui/dialogs/DialogHebdo.h"
#include "ui/sound/soundManager.h"

namespace {

using engine::Vec2;

const engine::Color kDim{0, 0, 0, 160};
const engine::Color kInk{40, 34, 24, 255};
const engine::Color kCloseInk{150, 52, 36, 255};
const Vec2 kFrame{1100, 700};
const Vec2 kChestSize{270, 225};
// Centres 330 apart with chests 270 wide leave gaps of 60: the middle chest spans -135 to 135 and
// the right one starts at 195.
constexpr std::array<float, 3> kChestX{-330, 0, 330};
constexpr float kChestY = 30, kCostY = -150, kCornerY = 262;
constexpr float kTitleSize = 58, kCostSize = 50;

// Member pointers let one addChest fill the manager's separate fields for each chest.
struct Chest {
    engine::Ref<engine::Button> WeeklyRewardManager::*button;
    engine::Ref<engine::Text> WeeklyRewardManager::*cost;
    const char* art;
};
// A row's index sets the chest's place from left to right and is also the number HebdoRewardBtn
// receives, so reordering the rows changes the number each picture sends.
const std::array<Chest, 3> kChests{{
    {&WeeklyRewardManager::bt1, &WeeklyRewardManager::Clef1, "reward_chest_blue"},
    {&WeeklyRewardManager::bt2, &WeeklyRewardManager::Clef2, "reward_chest_silver"},
    {&WeeklyRewardManager::bt3, &WeeklyRewardManager::Clef3, "reward_chest_gold"},
}};

using ObjectRef = engine::Ref<engine::GameObject>;

// A tapped chest closes `panel` at once; the reward panel follows it.
void addChest(engine::GameObject& frame, engine::GameObject& panel, WeeklyRewardManager& weekly, std::size_t i,
              ScaledBlock& block) {
    // Object names count from 1 but the handler counts from 0: i = 0 makes "bt1" and "Clef1" and
    // calls HebdoRewardBtn(0).
    const std::string n = std::to_string(i + 1);
    const Chest& c = kChests[i];
    auto& chest = kit::button(frame, "bt" + n, {}, c.art, "",
                              [ref = engine::Ref<WeeklyRewardManager>(&weekly), i, shown = ObjectRef(&panel)] {
                                  if (shown) shown->setActive(false);
                                  if (ref) ref->HebdoRewardBtn(static_cast<int>(i));
                              });
    chest.gameObject().getComponent<engine::Image>()->preserveAspect = true;
    // Not tappable until the manager, which receives the button below, enables it.
    chest.interactable = false;
    block.add(chest.gameObject(), {kChestX[i], kChestY}, kChestSize);
    (weekly.*c.button).reset(&chest);

    // The key and its cost share one line under the chest. For the middle chest the key spans -82
    // to -18 and the cost -15 to 95, so the left-aligned number starts right beside the key.
    auto& key = kit::image(frame, "clefIcon" + n, {}, "icon_key");
    key.raycastTarget = false;
    block.add(key.gameObject(), {kChestX[i] - 50, kCostY}, {64, 64});
    auto& cost = kit::label(frame, "Clef" + n, {}, "", kCostSize, kInk, engine::TextAlign::Left);
    cost.bold = true;
    block.add(cost.gameObject(), {kChestX[i] + 40, kCostY}, {110, 64});
    // The font size is registered apart from the rectangle, with the same value the label was made
    // with.
    block.font(cost, kCostSize);
    (weekly.*c.cost).reset(&cost);
}

// The information button leaves this panel active behind the dialog. The cross only deactivates
// the panel, so it can be shown again without being rebuilt.
void addCorners(engine::GameObject& frame, engine::GameObject& panel, ScaledBlock& block) {
    auto& info = kit::button(frame, "btInfoHebdo", {}, "reward_info", "", [] {
        soundManager::play(&soundManager::tick);
        if (DialogHebdo::Instance) DialogHebdo::Instance->Show();
    });
    block.add(info.gameObject(), {-kFrame.x / 2 + 80, kCornerY}, {84, 84});
    auto& close = kit::button(frame, "closeHebdo", {}, "icon_close", "", [ref = ObjectRef(&panel)] {
        soundManager::play(&soundManager::tick);
        if (ref) ref->setActive(false);
    });
    close.gameObject().getComponent<engine::Image>()->color = kCloseInk;  // the white cross on the light panel
    block.add(close.gameObject(), {kFrame.x / 2 - 80, kCornerY}, {84, 84});
}

}  // namespace

namespace home_rewards {

// The backdrop is the panel itself: it stretches over the canvas and holds the frame, so switching
// it off hides shade, frame and chests together. The pieces inside are created with empty places
// because `block` receives their positions and sizes.
engine::GameObject& addWeeklyPanel(engine::GameObject& canvas, WeeklyRewardManager& weekly, ScaledBlock& block) {
    auto& backdrop = kit::image(canvas, "hebdoRewardUI", {}, "", kDim);
    backdrop.rectTransform()->stretch();
    engine::GameObject& panel = backdrop.gameObject();
    panel.addComponent<CloseOnBackKey>();
    auto& frame = kit::image(panel, "hebdoFrame", {}, "dialog_panel").gameObject();
    block.add(frame, {0, 0}, kFrame);
    auto& title =
        kit::label(frame, "hebdoTitle", {}, engine::Engine::current().locale().get("rewardWeekly"), kTitleSize, kInk);
    title.bold = true;
    block.add(title.gameObject(), {0, kCornerY}, {760, 90});
    block.font(title, kTitleSize);
    for (std::size_t i = 0; i < kChests.size(); ++i) addChest(frame, panel, weekly, i, block);
    addCorners(frame, panel, block);
    weekly.hebdoRewardUI.reset(&panel);
    // Closed only once the pieces and the manager's references are in place.
    panel.setActive(false);
    return panel;
}

}  // namespace home_rewards
