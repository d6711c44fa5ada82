// The cards of a battle: the flying objects of the card effects, player one's card button with
// its card list and cards-left counter, the opponent's card display, the collection's in-battle
// list and the computer's decks.
#include <string>

#include "battle/GamePlateauManager.h"
#include "battle/IaPlayer.h"
#include "battle/InstantVelocity.h"
#include "battle/MissileController.h"
#include "battle/cartesManager.h"
#include "battle/droneposition.h"
#include "battle/megabomb.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/GameInterfaceManager.h"
#include "scenes/BattleSceneParts.h"
#include "scenes/SceneKit.h"
#include "ui/dialogs/DialogCartes.h"

namespace battle_scene {

namespace {

constexpr int kFlyerOrder = 40;
constexpr int kCardCount = cartesManager::kCardCount;
// Speeds that carry each mover across any cell of its board well within its flight.
constexpr engine::Vec2 kDroneVelocity{12, 0};
constexpr engine::Vec2 kPlaneVelocity{-16, 0};
constexpr engine::Vec2 kBombVelocity{0, -24};

const kit::Place kCardButton{{0, 0}, {110, 150}, {140, 196}};
const kit::Place kCardsLeft{{0.5f, 1}, {0, 26}, {140, 44}};
const kit::Place kOpponentCard{{1, 0}, {-110, 150}, {140, 196}};
// Four by four, so that the list fits a phone held either way.
const kit::Place kCardList{{0.5f, 0.5f}, {0, -30}, {650, 880}};
const kit::Place kCardListClose{{1, 1}, {-10, -10}, {72, 72}};
constexpr engine::Vec2 kListCard{140, 196};
constexpr float kListGap = 10;
constexpr int kListColumns = 4;

// The computer's decks: the hard level draws on the first two, the others on the last two.
const std::vector<int> kDeck1{12, 15, 11, 14, 7, 13};
const std::vector<int> kDeck2{15, 9, 13, 10, 5, 1};
const std::vector<int> kDeck3{0, 3, 5, 2, 6};
const std::vector<int> kDeck4{4, 6, 12, 10, 8};

engine::Ref<engine::GameObject> ref(engine::Component& c) { return engine::Ref<engine::GameObject>(c.gameObject()); }

engine::GameObject& flyer(const std::string& name, const std::string& art) {
    engine::GameObject& o = kit::sprite(name, art, {0, 0, -6}, kFlyerOrder).gameObject();
    o.addComponent<engine::Rigidbody2D>();
    return o;
}

engine::Ref<engine::GameObject> straightMover(const std::string& name, const std::string& art, engine::Vec2 velocity) {
    engine::GameObject& o = flyer(name, art);
    o.addComponent<InstantVelocity>().velocity = velocity;
    o.setActive(false);
    return engine::Ref<engine::GameObject>(o);
}

void addFlyers(GamePlateauManager& m) {
    m.card3 = straightMover("card3", "drone", kDroneVelocity);
    m.card3->addComponent<droneposition>();
    m.card6 = straightMover("card6", "drone", kDroneVelocity);
    m.card5 = straightMover("card5", "planes_3", kPlaneVelocity);
    m.card7 = straightMover("card7", "planes_5", kPlaneVelocity);
    m.card13 = straightMover("card13", "planes_9", kPlaneVelocity);
    m.card12 = straightMover("card12", "bomb", kBombVelocity);
    m.card12->addComponent<megabomb>();
    m.card8.reset(&kit::sprite("card8", "satellite", {0, 0, -6}, kFlyerOrder).gameObject());
    m.card8->setActive(false);
    engine::GameObject& missile = flyer("card9", "missile");
    missile.addComponent<engine::CircleCollider2D>().radius = 0.3f;
    missile.addComponent<MissileController>();
    missile.setActive(false);
    m.card9.reset(&missile);
    m.uncoveredTile = engine::SpriteLibrary::get("revealed_cell");
    m.uncoveredTileHit = engine::SpriteLibrary::get("revealed_cell_hit");
}

// The picture of each card: the collection's art when it has one, else the card back.
void fillCardImages(cartesManager& cards) {
    for (int id = 0; id < kCardCount; ++id) {
        engine::Sprite& picture = cards.cardIdImages[static_cast<std::size_t>(id)];
        if (picture.valid()) continue;
        const std::string name = "card_" + std::to_string(id);
        picture = engine::SpriteLibrary::get(engine::SpriteLibrary::has(name) ? name : "card_back");
    }
}

// Closes the card list, when the scene has one.
void closeCardList() {
    if (DialogCartes* list = DialogCartes::Instance.get(); list && list->isVisible()) list->Close();
}

// The list of the sixteen cards, a dialog the battle interface opens; the collection hides the
// cards not owned.
void addCardList(GamePlateauManager& m, cartesManager& cards, engine::GameObject& canvas) {
    auto& holder = kit::fullScreen(canvas, "DialogCartes");
    auto& panel = kit::image(holder, "cardsList", kCardList, "dialog_panel");
    const engine::Ref<GamePlateauManager> manager(m);
    constexpr int kRows = kCardCount / kListColumns;
    for (int id = 0; id < kCardCount; ++id) {
        const float col = static_cast<float>(id % kListColumns) - static_cast<float>(kListColumns - 1) / 2;
        const int rowIndex = id / kListColumns;
        const float row = static_cast<float>(kRows - 1) / 2 - static_cast<float>(rowIndex);
        const kit::Place place{
            {0.5f, 0.5f}, {col * (kListCard.x + kListGap), row * (kListCard.y + kListGap)}, kListCard};
        const std::string sprite = cards.cardIdImages[static_cast<std::size_t>(id)].name;
        auto& button = kit::button(panel.gameObject(), "cardsObj" + std::to_string(id), place, sprite, "", [=] {
            if (manager) manager->playCardJ1(id);
            closeCardList();
        });
        cards.cardsObj[static_cast<std::size_t>(id)] = ref(button);
    }
    kit::button(panel.gameObject(), "cardsListClose", kCardListClose, "icon_close", "", closeCardList);
    panel.gameObject().setActive(false);
    holder.addComponent<DialogCartes>().DialogBox = ref(panel);
}

void addCardButtons(GamePlateauManager& m, cartesManager& cards, engine::GameObject& canvas) {
    addCardList(m, cards, canvas);
    // The button is interactive only while a card may still be selected in this turn.
    auto& button = kit::button(canvas, "btCarteJ1", kCardButton, "card_back", "", [] {
        if (DialogCartes* list = DialogCartes::Instance.get(); list && list->isVisible())
            list->Close();
        else if (GameInterfaceManager::Instance)
            GameInterfaceManager::Instance->showCardsList();
    });
    m.btCarteJ1 = ref(button);
    m.btCarteJ1Image = button.getComponent<engine::Image>();
    m.btCarteStaticImage = engine::SpriteLibrary::get("card_back");
    auto& left = kit::label(button.gameObject(), "cardsLeftText", kCardsLeft, "0", 34);
    left.bold = true;
    m.cardsLeftText.reset(&left);
    auto& opponent = kit::image(canvas, "btCarteJ2", kOpponentCard, "card_back");
    opponent.raycastTarget = false;
    m.btCarteJ2 = ref(opponent);
    m.btCarteJ2Image.reset(&opponent);
    m.btCarteJ1->setActive(false);
    m.btCarteJ2->setActive(false);
}

}  // namespace

void addCards(Context& ctx) {
    GamePlateauManager& m = *ctx.manager;
    addFlyers(m);
    auto& cards = engine::createGameObject("cartesManager").addComponent<cartesManager>();
    cards.inGameCards = true;
    m.cartesManager_.reset(&cards);
    fillCardImages(cards);
    if (ctx.canvas) addCardButtons(m, cards, *ctx.canvas);
    if (!ctx.opponent) return;
    ctx.opponent->IaDeck1 = kDeck1;
    ctx.opponent->IaDeck2 = kDeck2;
    ctx.opponent->IaDeck3 = kDeck3;
    ctx.opponent->IaDeck4 = kDeck4;
}

}  // namespace battle_scene
