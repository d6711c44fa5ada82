/*
 * Builds the card collection screen: a header, a grid of card buttons and a detail dialog, all
 * wired to one cartesManager. buildCartesScene fills the manager from the catalogue before it
 * makes the grid, because each grid button takes its sprite from the manager by card id. A tap on
 * a card calls showCardDetail on the manager, which has been handed the dialog's picture, texts
 * and buy button. One scoreManager supplies the coins printed in the header and is also given to
 * the manager. Click handlers test their target first, so a click does nothing once the target is
 * gone.
 */
#include "scenes/CartesScene.h"

#include <string>

#include "battle/cartesManager.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "scenes/CardCatalogue.h"
#include "scenes/PlayerStoreDefinition.h"
#include "scenes/SceneKit.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogAnimations.h"
#include "ui/dialogs/DialogCartesDetails.h"
#include "ui/fourretout.h"

namespace {

// The grid is four by four so that it fits a landscape and a portrait screen alike.
constexpr int kColumns = 4;
constexpr engine::Vec2 kCardSize{138, 184};
constexpr engine::Vec2 kPitch{170, 236};
constexpr float kGridCentreY = -40;
const engine::Color kBackground{52, 70, 62, 255};
const engine::Color kDim{0, 0, 0, 150};
const engine::Color kInk{40, 34, 24, 255};

std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

// Positions are offsets from the canvas centre with y upwards, so row 0 is at the top. Card 6 is
// column 2, row 1: x = (2 - 1.5) * 170 = 85 and y = -40 + (1.5 - 1) * 236 = 78. half comes from
// the column count but serves the rows too, which centres the grid only while it has as many rows
// as columns.
kit::Place cardPlace(int id) {
    const int column = id % kColumns;
    const int row = id / kColumns;
    const float half = static_cast<float>(kColumns - 1) / 2.0f;
    return {
        {0.5f, 0.5f},
        {(static_cast<float>(column) - half) * kPitch.x, kGridCentreY + (half - static_cast<float>(row)) * kPitch.y},
        kCardSize};
}

void addCardButton(cartesManager& manager, engine::GameObject& canvas, const CardCatalogue::Card& card) {
    // The id indexes the manager's arrays directly, so it must be in 0..15, and the manager must
    // already hold the catalogue's pictures.
    const int id = card.id;
    const auto slot = static_cast<std::size_t>(id);
    const kit::Place place = cardPlace(id);
    auto& button = kit::button(canvas, "carte" + std::to_string(id), place, manager.cardIdImages[slot].name, "",
                               [ref = engine::Ref<cartesManager>(manager), id] {
                                   if (ref) ref->showCardDetail(id);
                               });
    manager.cardsObj[slot].reset(&button.gameObject());
    // The name hangs under the card: its centre is 92 + 18 = 110 below the card's, so with a
    // height of 34 it ends at 127, short of the next row's cards, which begin at 236 - 92 = 144.
    kit::label(canvas, "carteName" + std::to_string(id),
               {place.anchor, {place.position.x, place.position.y - kCardSize.y / 2 - 18}, {kPitch.x - 4, 34}},
               card.textsIn(engine::Engine::current().locale().language()).name, 22);
}

void addHeader(HomeManager& home, engine::GameObject& canvas, scoreManager& store) {
    auto& title = kit::label(canvas, "cardsTitle", {{0.5f, 1}, {0, -70}, {400, 90}}, phrase("cardsTitle"), 60);
    title.bold = true;
    // The button is made without an action because its listener needs the fourretout component,
    // which can only be added once the button's own object exists.
    auto& back = kit::button(canvas, "btBack", {{0, 1}, {80, -70}, {96, 96}}, "icon_back", "", nullptr);
    auto& goHome = back.gameObject().addComponent<fourretout>();
    back.onClick.addListener([ref = engine::Ref<fourretout>(&goHome)] {
        if (ref) ref->letsGoBack();
    });
    kit::image(canvas, "coinIcon", {{1, 1}, {-280, -70}, {64, 64}}, "icon_coin");
    auto& coins =
        kit::label(canvas, "tunBarTxt", {{1, 1}, {-130, -70}, {220, 70}}, std::to_string(store.getCurrentCoins()), 44,
                   engine::Color::white(), engine::TextAlign::Left);
    coins.bold = true;
    home.tunBarTxt.reset(&coins);
}

// The dialog's panel: a dimmed full-screen blocker holding a framed box; hidden at the start.
engine::GameObject& addDetailPanel(engine::GameObject& dialogCanvas) {
    auto& object = kit::fullScreen(dialogCanvas, "DialogCartesDetails");
    auto& box = kit::fullScreen(object, "DialogBox");
    box.addComponent<engine::CanvasGroup>();
    box.addComponent<engine::Image>().color = kDim;
    addDialogAnimations(box.addComponent<engine::Animator>());
    auto& dialog = object.addComponent<DialogCartesDetails>();
    dialog.DialogBox.reset(&box);
    dialog.animationController = true;
    dialog.ShowAnimation = eShowAnimation::Grow;
    dialog.CloseAnimation = eCloseAnimation::FadeOut;
    auto& frame = kit::image(box, "Frame", {{0.5f, 0.5f}, {0, 0}, {960, 640}}, "dialog_panel");
    // Only the box is hidden. The outer object, which carries DialogCartesDetails, stays active
    // and reaches the box through DialogBox.
    box.setActive(false);
    return frame.gameObject();
}

// The texts share one column that runs from -140 to 420 across the frame, clear of the picture,
// which ends at -170. They start empty.
engine::Text& detailText(engine::GameObject& frame, const std::string& name, float y, float height, float size) {
    return kit::label(frame, name, {{0.5f, 0.5f}, {140, y}, {560, height}}, "", size, kInk, engine::TextAlign::Left);
}

void addDetailDialog(cartesManager& manager, engine::GameObject& dialogCanvas) {
    engine::GameObject& frame = addDetailPanel(dialogCanvas);
    manager.imageCarte.reset(&kit::image(frame, "imageCarte", {{0.5f, 0.5f}, {-290, 40}, {240, 320}}, ""));
    auto& name = detailText(frame, "cardName", 230, 70, 46);
    name.bold = true;
    manager.cardName.reset(&name);
    manager.intro.reset(&detailText(frame, "intro", 160, 56, 30));
    manager.info.reset(&detailText(frame, "info", 104, 48, 26));
    manager.detail.reset(&detailText(frame, "detail", -20, 190, 26));
    kit::image(frame, "priceCoin", {{0.5f, 0.5f}, {-370, -200}, {56, 56}}, "icon_coin");
    auto& price =
        kit::label(frame, "cardValue", {{0.5f, 0.5f}, {-250, -200}, {180, 64}}, "", 44, kInk, engine::TextAlign::Left);
    price.bold = true;
    manager.cardValue.reset(&price);
    auto& buy = kit::button(frame, "buyButton", {{0.5f, 0.5f}, {250, -220}, {280, 96}}, "button_green", phrase("buy"),
                            [ref = engine::Ref<cartesManager>(manager)] {
                                if (ref) ref->buyCard();
                            });
    manager.buyButton.reset(&buy.gameObject());
    kit::button(frame, "closeDetails", {{0.5f, 0.5f}, {-30, -220}, {220, 96}}, "button_grey", phrase("close"), [] {
        if (DialogCartesDetails::Instance) DialogCartesDetails::Instance->Close();
    });
}

}  // namespace

// The catalogue is read before anything is made, so unusable data leaves no half-built scene.
void buildCartesScene(engine::Scene&) {
    const CardCatalogue catalogue = CardCatalogue::load();
    auto& camera = engine::createGameObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().backgroundColor = kBackground;
    PersistentManagerScript::get();

    auto& store = engine::createGameObject("scoreManager").addComponent<scoreManager>();
    // The store takes its definition before addHeader prints its coins; in the other order the
    // header would start with the count from before.
    PlayerStoreDefinition::load().applyTo(store);
    auto& canvas = kit::canvas("CartesCanvas", 0);
    auto& home = engine::createGameObject("HomeManager").addComponent<HomeManager>();
    // The group sits on CartesCanvas alone. The detail dialog has a canvas of its own and is not
    // covered by it.
    home.inputGroup.reset(&canvas.addComponent<engine::CanvasGroup>());
    auto& manager = engine::createGameObject("cartesManager").addComponent<cartesManager>();
    manager.scoreValues.reset(&store);
    manager.inGameCards = false;
    loadCardCatalogue(manager, catalogue);

    addHeader(home, canvas, store);
    for (const CardCatalogue::Card& card : catalogue.cards) addCardButton(manager, canvas, card);
    addDetailDialog(manager, kit::canvas("DialogCanvas", 10));
}
