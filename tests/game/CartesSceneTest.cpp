// The card collection as a player meets it: the first run, buying with and without enough coins,
// locked cards, the price shown, ownership kept across a restart, a damaged stored string, and
// the battle's card list offering only owned cards.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/OwnedCardsCodec.h"
#include "battle/cartesManager.h"
#include "engine/UiTestObjects.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/scoreManager.h"
#include "scenes/CardCatalogue.h"
#include "support/Harness.h"
#include "support/TempFolder.h"
#include "ui/dialogs/DialogCartesDetails.h"

namespace {

// Sixteen "0" entries, one per card, joined by fifteen "5" separators, which makes 31 characters.
// A "5" can separate them because none of the markers in use, the multiples of 124 from 124 to
// 1860, contains that digit.
constexpr const char* kNoneOwned = "0505050505050505050505050505050";
const engine::Color kOwnedTint{191, 255, 89, 255};

// The state put in place before the scene loads. `rank` goes to the "rkcoef" preference and
// decides which cards are locked.
struct Player {
    int coins = 0;
    int rank = 0;
    std::optional<std::string> poca;  // none: a first run
};

// The stored string owning exactly these cards.
std::string owning(std::initializer_list<int> ids) {
    // Cards left out keep "0", as after a first run. owning({1}) therefore begins "051245050":
    // entry 0 is "0", entry 1 is "124", entry 2 is "0".
    ownedcards::Entries entries;
    entries.fill("0");
    // The 124 has to equal the manager's secCardMulti, or the manager would not recognise these
    // entries as owned.
    for (int id : ids) entries[static_cast<std::size_t>(id)] = ownedcards::markerOf(id, 124);
    return ownedcards::encode(entries);
}

// Gives the player exactly `coins`, written through a player store as the game writes them.
void setCoins(test::Harness& h, int coins) {
    auto scope = h.enter();
    engine::GameObject& writer = engine::createGameObject("coinsWriter");
    auto& store = writer.addComponent<scoreManager>();
    // AddCoins adds to the balance, so what an earlier call or purchase left is taken off first.
    // This lets one test call setCoins several times on the same harness.
    store.RemoveCoins(store.Coins());
    store.AddCoins(coins);
    // The temporary store is gone before the scene loads and brings its own "scoreManager".
    engine::destroyImmediate(writer);
}

// Looks the store up by its object's name, so a scene that holds it must be loaded first.
int coinsIn(test::Harness& h) { return h.component<scoreManager>("scoreManager")->Coins(); }

struct CartesScene : ::testing::Test {
    test::Harness h;

    cartesManager& open(const Player& player) { return openIn(h, player); }

    // Static and given its harness, so that the restart test can use it without the fixture.
    // Coins, rank and cards are written before the load because the scene takes its state from
    // them. With no `poca` the stored key is left as it is, not cleared.
    static cartesManager& openIn(test::Harness& harness, const Player& player) {
        setCoins(harness, player.coins);
        harness.prefs().setInt("rkcoef", player.rank);
        if (player.poca) harness.prefs().setString("poca", *player.poca);
        EXPECT_TRUE(harness.loadScene("Cartes"));
        return *harness.component<cartesManager>("cartesManager");
    }
    engine::Button& button(const std::string& name) { return *h.component<engine::Button>(name); }
    bool buyable() { return button("buyButton").interactable; }
    bool detailsShown() { return DialogCartesDetails::Instance && DialogCartesDetails::Instance->isVisible(); }
    // Reads the catalogue rather than the manager's own cardPrice, so the expected balance does
    // not depend on the value under test.
    int price(int id) { return CardCatalogue::load().cards[static_cast<std::size_t>(id)].price; }
    // Taps a card and waits for its details to finish opening.
    void openCard(int id) {
        h.tap("carte" + std::to_string(id));
        h.seconds(0.3);
    }
    void closeDetails() {
        h.tap("closeDetails");
        h.seconds(0.6);
    }
};

// At rank 0 the higher cards are locked, yet they are still expected to be visible, with their own
// picture and no tint.
TEST_F(CartesScene, FirstRunStoresNoneOwnedAndShowsEveryCard) {
    cartesManager& m = open({0, 0, {}});
    EXPECT_EQ(h.prefString("poca"), kNoneOwned);
    for (int id = 0; id < 16; ++id) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(m.checkIfCardIsPossessed(id));
        const engine::GameObject& card = h.get("carte" + std::to_string(id));
        EXPECT_TRUE(card.activeInHierarchy());
        EXPECT_EQ(card.getComponent<engine::Image>()->sprite.name, "card_" + std::to_string(id));
        EXPECT_EQ(card.getComponent<engine::Image>()->color, engine::Color::white());
    }
    EXPECT_EQ(h.component<engine::Text>("tunBarTxt")->text, "0");
}

TEST_F(CartesScene, BuyingCardZeroAndTheLastStoresTheirMarkers) {
    const int start = 100'000;
    cartesManager& m = open({start, 5, {}});
    struct Case {
        int id;
        // A marker is the id times 124, so card 15 gives 15 * 124 = 1860. Card 0 would give 0, the
        // same as not owned, and is stored as "1" instead. The first string is that "1" and
        // fifteen separators; the second adds 1860 after the last separator.
        std::string stored;  // "poca" after the purchase
    };
    // The first run's empty entries are written as "".
    const Case cases[] = {{0, "1555555555555555"}, {15, "15555555555555551860"}};
    // Carried from one case to the next, since both purchases are made in the same loaded scene.
    int coins = start;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        openCard(c.id);
        ASSERT_TRUE(detailsShown());
        ASSERT_TRUE(buyable());
        h.tap("buyButton");
        coins -= price(c.id);
        EXPECT_EQ(h.prefString("poca"), c.stored);
        // The store holds the new balance at once, while the text on screen takes time to follow
        // and is waited for below.
        EXPECT_EQ(coinsIn(h), coins);
        // The display counts down to the new balance.
        EXPECT_TRUE(
            h.runUntil([&] { return h.component<engine::Text>("tunBarTxt")->text == std::to_string(coins); }, 5));
        EXPECT_TRUE(m.checkIfCardIsPossessed(c.id));
        EXPECT_FALSE(buyable()) << "an owned card cannot be bought again";
        EXPECT_EQ(h.get("carte" + std::to_string(c.id)).getComponent<engine::Image>()->color, kOwnedTint);
        closeDetails();
    }
}

TEST_F(CartesScene, BuyButtonIsOffForOwnedLockedAndTooDearCards) {
    struct Case {
        const char* what;
        Player player;
        int id;
    };
    // Card 1 costs 1 500 at rank 0, card 15 needs rank 5.
    const Case cases[] = {
        {"owned", {100'000, 5, owning({1})}, 1},
        {"above the rank", {100'000, 4, {}}, 15},
        {"one coin short", {1499, 5, {}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // open() leaves the key alone when the player has no `poca`, so the owned card of the
        // first case would otherwise carry over into the next two.
        h.prefs().deleteKey("poca");
        cartesManager& m = open(c.player);
        const std::string before = h.prefString("poca");
        // Called directly instead of tapping, because the list button of a locked card does not
        // respond.
        m.showCardDetail(c.id);
        EXPECT_FALSE(buyable());
        // Reaching the purchase anyway neither charges nor grants.
        m.buyCard();
        EXPECT_EQ(coinsIn(h), c.player.coins);
        EXPECT_EQ(h.prefString("poca"), before);
    }
    // The last case of the loop left no card owned, so only the price and the rank decide here.
    cartesManager& m = open({1500, 0, {}});
    m.showCardDetail(1);
    EXPECT_TRUE(buyable()) << "exactly the price is enough";
}

TEST_F(CartesScene, LockedCardsCannotBeOpened) {
    open({100'000, 2, {}});
    EXPECT_TRUE(button("carte8").interactable);   // rank 2
    EXPECT_FALSE(button("carte9").interactable);  // rank 3
    h.tap("carte9");
    EXPECT_FALSE(detailsShown());
}

TEST_F(CartesScene, DetailsShowThePictureTextsAndGroupedPrice) {
    open({0, 0, {}});
    openCard(1);
    ASSERT_TRUE(detailsShown());
    const CardCatalogue::Card card = CardCatalogue::load().cards[1];
    EXPECT_EQ(h.component<engine::Text>("cardValue")->text, "1 500");
    EXPECT_EQ(h.component<engine::Text>("cardName")->text, card.en.name);
    EXPECT_EQ(h.component<engine::Text>("detail")->text, card.en.detail);
    EXPECT_EQ(h.component<engine::Image>("imageCarte")->sprite.name, "card_1");
    h.tap("carte0");
    EXPECT_EQ(h.component<engine::Text>("cardName")->text, card.en.name) << "the list waits behind the dialog";
    closeDetails();
    EXPECT_FALSE(detailsShown());
    openCard(0);
    EXPECT_EQ(h.component<engine::Text>("cardName")->text, CardCatalogue::load().cards[0].en.name);
}

TEST(CartesSceneLanguage, TextsFollowTheLanguage) {
    // The language is chosen in the options, before the harness is built, so that the scene loads
    // with it.
    test::Harness h{[] {
        test::HarnessOptions o;
        o.language = "fr";
        return o;
    }()};
    ASSERT_TRUE(h.loadScene("Cartes"));
    h.tap("carte2");
    const CardCatalogue::Card card = CardCatalogue::load().cards[2];
    EXPECT_EQ(h.component<engine::Text>("cardName")->text, card.fr.name);
    EXPECT_EQ(h.component<engine::Text>("intro")->text, card.fr.intro);
    EXPECT_EQ(h.component<engine::Text>("carteName2")->text, card.fr.name);
}

TEST(CartesSceneRestart, OwnershipAndCoinsSurviveARestart) {
    test::TempFolder folder("kw-cartes");
    test::HarnessOptions options;
    options.dataDir = folder.path();
    {
        // Lives only in this block: the first game must have shut down before the second one opens
        // the same data folder.
        test::Harness first(options);
        CartesScene::openIn(first, {10'000, 1, {}});
        first.tap("carte3");
        first.seconds(0.3);
        first.tap("buyButton");
    }
    test::Harness second(options);
    ASSERT_TRUE(second.loadScene("Cartes"));
    cartesManager& m = *second.component<cartesManager>("cartesManager");
    EXPECT_TRUE(m.checkIfCardIsPossessed(3));
    // Card 0 was not bought, which shows that the restart restores single cards and not the whole
    // set.
    EXPECT_FALSE(m.checkIfCardIsPossessed(0));
    EXPECT_EQ(coinsIn(second), 10'000 - CardCatalogue::load().cards[3].price);
    EXPECT_EQ(second.get("carte3").getComponent<engine::Image>()->color, kOwnedTint);
}

TEST_F(CartesScene, DamagedStoredCardsNeverCrashNorGrant) {
    const std::string huge(1'000'000, '7');
    const char* damaged[] = {
        "garbage", "[1,2,3]", "051245248", "1984519845198451984", huge.c_str(), "05124505050505050505050505050505124"};
    for (const char* stored : damaged) {
        SCOPED_TRACE(std::string(stored).substr(0, 40));
        cartesManager& m = open({100'000, 5, std::string(stored)});
        int owned = 0;
        for (int id = 0; id < 16; ++id) owned += m.checkIfCardIsPossessed(id) ? 1 : 0;
        // "051245248" splits into 0, 124 and 248, the markers of cards 1 and 2 in their own
        // places, so up to two cards may count as owned. In "1984519845198451984" each entry is 16
        // * 124, one past the last card. The final string has sixteen entries, but its last is
        // card 1's marker where card 15's 1860 belongs.
        EXPECT_LE(owned, 2);
        EXPECT_EQ(h.prefString("poca"), stored) << "a damaged string is kept until the next purchase";
        // A purchase writes the sixteen entries again, keeping what the string marked as owned.
        m.showCardDetail(4);
        m.buyCard();
        const ownedcards::Decoded after = ownedcards::decode(h.prefString("poca"), m.secCardMulti);
        EXPECT_TRUE(after.wellFormed);
        EXPECT_TRUE(m.checkIfCardIsPossessed(4));
        // What was written must decode to exactly what the manager holds in memory, so the damage
        // does not outlive the purchase.
        EXPECT_EQ(after.entries, m.possessedCards);
    }
}

TEST_F(CartesScene, UnknownCardIdsAreRefused) {
    cartesManager& m = open({100'000, 5, {}});
    for (int id : {-1, 16, 1000}) {
        m.showCardDetail(id);
        m.disableInGameCard(id);
        EXPECT_FALSE(m.checkIfCardIsPossessed(id));
    }
    EXPECT_FALSE(detailsShown());
    // SelectedCard holds a marker, not an id: card 1 would be 124, and 125 is no multiple of it.
    m.SelectedCard = 125;  // not a marker value
    m.buyCard();
    // A true multiple this time, 1984, but for id 16 when the last card is 15. Dividing evenly is
    // not enough; the range counts too.
    m.SelectedCard = 16 * m.secCardMulti;
    m.buyCard();
    EXPECT_EQ(coinsIn(h), 100'000);
    EXPECT_EQ(h.prefString("poca"), kNoneOwned);
}

TEST_F(CartesScene, APurchaseWhoseCoinsAreNotTakenGrantsNothing) {
    cartesManager& m = open({100'000, 5, {}});
    // Changed after the load and before the details open. The balance covers such a price, so the
    // purchase gets as far as the debit, and the card may be granted only if that succeeds.
    m.cardPrice[4] = -10;  // the player store refuses a negative debit
    m.showCardDetail(4);
    m.buyCard();
    EXPECT_FALSE(m.checkIfCardIsPossessed(4));
    EXPECT_EQ(h.prefString("poca"), kNoneOwned);
    EXPECT_EQ(coinsIn(h), 100'000);
}

// The battle's card list: buttons made here stand in for the battle scene's list.
struct BattleCardList : ::testing::Test {
    test::Harness h{[] {
        test::HarnessOptions o;
        o.registerGameScenes = false;
        return o;
    }()};
    // Declared after `h`, because members are initialised in order and the canvas needs the
    // harness's engine.
    engine::GameObject& canvas = test::makeCanvas();
    cartesManager* m = nullptr;

    void build(const std::string& stored) {
        auto scope = h.enter();
        h.prefs().setString("poca", stored);
        m = &engine::createGameObject("cartesManager").addComponent<cartesManager>();
        // The flag and the card references are set before the frame at the end of build(), after
        // which the tests expect the list to be filtered.
        m->inGameCards = true;
        for (int id = 0; id < 16; ++id) {
            engine::Image& image = test::makeImage(canvas, "card" + std::to_string(id), {960, 540}, {100, 100});
            image.gameObject().addComponent<engine::Button>();
            m->cardsObj[static_cast<std::size_t>(id)].reset(&image.gameObject());
        }
        m->cardsObj[9].reset();  // a card without a button in this list
        h.frame();
    }
    // Two separate states: a card that is not owned has its whole object switched off, while a
    // spent one only has its button disabled.
    bool offered(int id) { return h.get("card" + std::to_string(id)).activeSelf(); }
    bool playable(int id) { return h.get("card" + std::to_string(id)).getComponent<engine::Button>()->interactable; }
};

TEST_F(BattleCardList, OnlyOwnedCardsAreOfferedAndSpentOnesDisabled) {
    // Card 9 is owned on purpose although its slot is empty, so the manager has to get past an
    // owned card with nothing to show. The loop skips it because the manager has no reference to
    // its object.
    build(owning({0, 5, 9, 15}));
    for (int id = 0; id < 16; ++id) {
        if (id == 9) continue;
        SCOPED_TRACE(id);
        EXPECT_EQ(offered(id), id == 0 || id == 5 || id == 15);
    }
    EXPECT_TRUE(playable(5));
    m->disableInGameCard(5);
    EXPECT_FALSE(playable(5));
    // Disabling card 5 must leave the other owned cards playable.
    EXPECT_TRUE(playable(15));
    m->disableInGameCard(-1);  // no card selected: nothing changes
    EXPECT_TRUE(playable(0));
    m->diableAllInGameCards();
    for (int id : {0, 15}) EXPECT_FALSE(playable(id));
}

TEST_F(BattleCardList, FirstRunOffersNoCard) {
    build("");
    for (int id : {0, 1, 8, 15}) EXPECT_FALSE(offered(id));
}

}  // namespace
