// The shop's list keeps its reference width and shrinks with the window where it is narrower; it
// takes the room under the top bar, above the line of the purchase messages.
#include "scenes/ShopScene.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutOnResize.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "scenes/HomeScreenParts.h"
#include "scenes/PlayerStoreDefinition.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopParts.h"
#include "services/IAPinit.h"
#include "services/innerShop.h"
#include "services/quillmoorAds.h"
#include "ui/HomeManager.h"

namespace {

const engine::Color kBackground{58, 52, 40, 255};
constexpr float kEdge = 20;
constexpr float kMessageHeight = 64;

void addBackButton(engine::GameObject& canvas, HomeScreenParts& parts) {
    auto& back =
        home_screen::hoverButton(canvas, "BoutonsDeControleHome", {0, 0}, home_screen::kConfigSize, "icon_back", "");
    back.onClick.addListener(home_screen::dispatchClick(back.gameObject()));
    // Hands the button to layoutTopBar with the rest of the bar, so the {0, 0} above is only a
    // starting position.
    parts.config.reset(&back.gameObject());
}

// Where a purchase that went wrong says so; hidden until then.
engine::Text& addMessageLine(engine::GameObject& canvas) {
    auto& message =
        kit::label(canvas, "shopMessage", {{0.5f, 0}, {0, kEdge + kMessageHeight / 2}, {1200, kMessageHeight}}, "", 36,
                   engine::Color{255, 236, 190, 255});
    message.raycastTarget = false;
    return message;
}

// What layout() needs at each resize. It is copied into the callback, which outlives
// buildShopScene, so it holds Refs that can be tested and not plain references.
struct Layout {
    engine::Ref<engine::Canvas> canvas;
    HomeScreenParts parts;
    engine::Ref<engine::GameObject> viewport, message;
};

void layout(const Layout& l) {
    if (!l.canvas || !l.viewport) return;
    const engine::Vec2 size = l.canvas->size();
    const float top = home_screen::layoutTopBar(l.parts, size) + kEdge;
    const float bottom = kEdge + kMessageHeight;
    // At least 1 high, so that a window shorter than the bar and the message line does not give
    // the list a zero or negative height.
    const engine::Vec2 room{size.x - 2 * kEdge, std::max(1.0f, size.y - top - bottom)};
    // On a canvas 590 wide the room is 550 and the scale 0.5; from 1140 upwards it stays at 1 and
    // the list keeps its 1100.
    const float s = std::min(1.0f, room.x / shop_scene::kListWidth);
    // The height is divided by the scale because the scale is applied to it afterwards: a room 800
    // high at 0.5 needs 1600 to fill it, and so shows more of the list.
    l.viewport->getComponent<engine::RectTransform>()->place({0.5f, 0}, {0, bottom + room.y / 2},
                                                             {shop_scene::kListWidth, room.y / s});
    l.viewport->transform().setLocalScale({s, s, 1});
    if (l.message)
        l.message->getComponent<engine::RectTransform>()->sizeDelta.x = std::min(size.x - 2 * kEdge, 1200.0f);
}

// The components the shop's controls call, wired to one another before any of them starts.
struct Services {
    innerShop& shop;
    IAPinit& iap;
    quillmoorAds& ads;
};

Services addServices() {
    auto& shop = engine::createGameObject("innerShop").addComponent<innerShop>();
    auto& iap = engine::createGameObject("IAPinit").addComponent<IAPinit>();
    iap.onHome = false;
    auto& ads = engine::createGameObject("quillmoorAds").addComponent<quillmoorAds>();
    // Gives the advertising service its way to the shop.
    ads.isShop.reset(&shop);
    return {shop, iap, ads};
}

}  // namespace

void buildShopScene(engine::Scene&) {
    // Loaded before the first object is created, so a load that throws leaves no half-built scene.
    const PlayerStoreDefinition storeDefinition = PlayerStoreDefinition::load();
    auto& camera = engine::createGameObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().backgroundColor = kBackground;
    PersistentManagerScript::get();
    auto& store = engine::createGameObject("scoreManager").addComponent<scoreManager>();
    storeDefinition.applyTo(store);

    auto& canvas = kit::canvas("ShopCanvas", 0);
    auto& home = engine::createGameObject("HomeManager").addComponent<HomeManager>();
    // The group sits on the shop's own canvas; the pop-up and the dialogs have separate canvases,
    // so it does not cover them.
    home.inputGroup.reset(&canvas.addComponent<engine::CanvasGroup>());
    const Services services = addServices();
    Layout l;
    l.canvas = canvas.getComponent<engine::Canvas>();
    // The services must be there already, since addList stores its controls in them.
    l.viewport = &shop_scene::addList(canvas, services.shop, services.iap, services.ads).viewport;
    home_screen::addProfile(canvas, l.parts, false);
    home_screen::addCounters(canvas, l.parts, false);
    addBackButton(canvas, l.parts);
    engine::Text& message = addMessageLine(canvas);
    services.iap.purchaseMessage = &message;
    message.gameObject().setActive(false);
    l.message = &message.gameObject();
    // Comes after the profile, the counters and the back button, which fill the parts it is given.
    home_screen::wire(home, l.parts, store);

    shop_scene::addRewardPopup(kit::canvas("ShopRewardCanvas", 5), services.shop);
    shop_scene::addShopDialogs(kit::canvas("DialogCanvas", 10), services.shop, services.ads);
    // Kept last because the callback takes a copy of l: a part added to l after this line would
    // never be laid out.
    canvas.addComponent<engine::LayoutOnResize>().apply = [l] { layout(l); };
}
