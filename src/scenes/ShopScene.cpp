// The shop's panel shrinks with its texts where the window is smaller than it, and stands in the
// room under the top bar.
#include "scenes/ShopScene.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutOnResize.h"
#include "platform/ui/RectTransform.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "scenes/HomeScreenParts.h"
#include "scenes/PlayerStoreDefinition.h"
#include "scenes/SceneKit.h"
#include "ui/HomeManager.h"

namespace {

const engine::Color kBackground{58, 52, 40, 255};
const engine::Color kInk{40, 34, 24, 255};
constexpr engine::Vec2 kPanel{1000, 600};
constexpr float kEdge = 20;

void addPanel(engine::GameObject& canvas, engine::Ref<engine::GameObject>& out) {
    auto& panel = kit::image(canvas, "ShopPanel", {{0.5f, 0.5f}, {0, 0}, kPanel}, "dialog_panel");
    panel.raycastTarget = false;
    auto& title = kit::label(panel.gameObject(), "shopTitle", {{0.5f, 0.5f}, {0, 200}, {760, 90}},
                             home_screen::phrase("shopTitle"), 72, kInk);
    title.bold = true;
    kit::image(panel.gameObject(), "shopCrate", {{0.5f, 0.5f}, {-300, -40}, {260, 220}}, "home_shop_crate")
        .raycastTarget = false;
    kit::label(panel.gameObject(), "shopComingSoon", {{0.5f, 0.5f}, {140, -40}, {560, 300}},
               home_screen::phrase("shopComingSoon"), 40, kInk);
    out.reset(&panel.gameObject());
}

void addBackButton(engine::GameObject& canvas, HomeScreenParts& parts) {
    auto& back =
        home_screen::hoverButton(canvas, "BoutonsDeControleHome", {0, 0}, home_screen::kConfigSize, "icon_back", "");
    back.onClick.addListener(home_screen::dispatchClick(back.gameObject()));
    parts.config.reset(&back.gameObject());
}

void layout(const engine::Ref<engine::Canvas>& canvas, const HomeScreenParts& parts,
            const engine::Ref<engine::GameObject>& panel) {
    if (!canvas || !panel) return;
    const engine::Vec2 size = canvas->size();
    const float top = home_screen::layoutTopBar(parts, size) + kEdge;
    const engine::Vec2 room{size.x - 2 * kEdge, std::max(1.0f, size.y - top - kEdge)};
    const float s = std::min({1.0f, room.x / kPanel.x, room.y / kPanel.y});
    panel->getComponent<engine::RectTransform>()->place({0.5f, 0}, {0, kEdge + room.y / 2}, kPanel);
    panel->transform().setLocalScale({s, s, 1});
}

}  // namespace

void buildShopScene(engine::Scene&) {
    const PlayerStoreDefinition storeDefinition = PlayerStoreDefinition::load();
    auto& camera = engine::createGameObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().backgroundColor = kBackground;
    PersistentManagerScript::get();
    auto& store = engine::createGameObject("scoreManager").addComponent<scoreManager>();
    storeDefinition.applyTo(store);

    auto& canvas = kit::canvas("ShopCanvas", 0);
    auto& home = engine::createGameObject("HomeManager").addComponent<HomeManager>();
    home.inputGroup.reset(&canvas.addComponent<engine::CanvasGroup>());
    HomeScreenParts parts;
    home_screen::addProfile(canvas, parts, false);
    home_screen::addCounters(canvas, parts, false);
    addBackButton(canvas, parts);
    engine::Ref<engine::GameObject> panel;
    addPanel(canvas, panel);
    home_screen::wire(home, parts, store);
    canvas.addComponent<engine::LayoutOnResize>().apply =
        [c = engine::Ref<engine::Canvas>(canvas.getComponent<engine::Canvas>()), parts, panel] {
            layout(c, parts, panel);
        };
}
