// The stored form of the owned cards, the price text and the card catalogue data: damaged
// stored strings never grant a card, and unusable catalogue data is named by file and key.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/OwnedCardsCodec.h"
#include "battle/PriceText.h"
#include "platform/render/Sprite.h"
#include "scenes/CardCatalogue.h"
#include "scenes/SceneData.h"
#include "support/Harness.h"

namespace {

// Checks card data outside a battle. Owned cards are stored as sixteen entries joined by the
// separator 5, and a card is owned when the entry at its own position equals its marker: the id
// times this multiplier as text, or "1" for card 0. ownedIn and storedWith translate between such
// strings and plain ids so that the tests can compare sets. The catalogue tests parse the shipped
// JSON, then damage one value at a time in memory and look for the key in the error message.
constexpr int kMulti = 124;

// Compares each decoded entry with the marker of its own position, so a valid marker in another
// card's place does not count as owned.
std::set<int> ownedIn(const std::string& stored) {
    const ownedcards::Decoded decoded = ownedcards::decode(stored, kMulti);
    std::set<int> owned;
    for (int id = 0; id < ownedcards::kCardCount; ++id)
        if (decoded.entries[static_cast<std::size_t>(id)] == ownedcards::markerOf(id, kMulti)) owned.insert(id);
    return owned;
}

// The stored string with the given entries set and "0" elsewhere.
std::string storedWith(std::initializer_list<std::pair<int, std::string>> set) {
    ownedcards::Entries entries;
    // Entries start as empty strings, which decode accepts too; filling them with "0" gives the
    // same form as noneOwned().
    entries.fill("0");
    for (const auto& [id, entry] : set) entries[static_cast<std::size_t>(id)] = entry;
    return ownedcards::encode(entries);
}

TEST(OwnedCards, MarkersNeverHoldTheSeparator) {
    std::set<std::string> markers;
    for (int id = 0; id < ownedcards::kCardCount; ++id) {
        const std::string marker = ownedcards::markerOf(id, kMulti);
        EXPECT_EQ(marker.find(ownedcards::kSeparator), std::string::npos) << marker;
        // The reverse lookup takes the number, not the text: card 0 is found from 0, although its
        // stored marker is "1". A product of 0 would look the same as the entry of a card not
        // owned.
        EXPECT_EQ(ownedcards::cardOfMarkerValue(id * kMulti, kMulti), id);
        markers.insert(marker);
    }
    EXPECT_EQ(markers.size(), 16u);
    EXPECT_EQ(ownedcards::noneOwned(), "0505050505050505050505050505050");
    // Refused values give -1: 16 * 124 = 1984 is one card past the last, 125 is no multiple of
    // 124, and the last is negative.
    EXPECT_EQ(ownedcards::cardOfMarkerValue(16 * kMulti, kMulti), -1);
    EXPECT_EQ(ownedcards::cardOfMarkerValue(125, kMulti), -1);
    EXPECT_EQ(ownedcards::cardOfMarkerValue(-kMulti, kMulti), -1);
}

TEST(OwnedCards, WellFormedStringsRoundTrip) {
    const std::string stored = storedWith({{0, "1"}, {3, "372"}, {15, "1860"}});
    const ownedcards::Decoded decoded = ownedcards::decode(stored, kMulti);
    EXPECT_TRUE(decoded.wellFormed);
    EXPECT_EQ(ownedcards::encode(decoded.entries), stored);
    EXPECT_EQ(ownedIn(stored), (std::set<int>{0, 3, 15}));
    // A first run's purchase leaves the other entries empty: still sixteen entries.
    EXPECT_TRUE(ownedcards::decode("555372555555555555", kMulti).wellFormed);
    // Three separators come before 372, which puts it at position 3, and 3 * 124 = 372 is that
    // card's marker. Twelve more follow, and fifteen separators make sixteen entries.
    EXPECT_EQ(ownedIn("555372555555555555"), (std::set<int>{3}));
}

TEST(OwnedCards, DamagedStringsGrantOnlyTheirOwnMarkers) {
    struct Case {
        const char* what;
        std::string stored;
        std::set<int> owned;
    };
    // Damage costs the form, not the cards that can still be read. "051245248" splits into 0, 124
    // and 248, three entries whose markers fit positions 1 and 2. A marker must match as text, so
    // "0124" and "124 " grant nothing. The huge first entry is a 41-digit number that fits no
    // built-in integer type, yet card 1 after it is kept. Two million separators must not yield
    // more than the fixed sixteen entries.
    const Case cases[] = {
        {"not the expected form", "garbage", {}},
        {"a JSON list", "[1,2,3]", {}},
        {"another separator", "1,124,248", {}},
        {"too few entries", "051245248", {1, 2}},
        {"too many entries", storedWith({{1, "124"}}) + "5124512451984", {1}},
        {"markers in the wrong places", storedWith({{0, "124"}, {1, "1"}, {2, "124"}}), {}},
        {"the same marker twice", storedWith({{1, "124"}, {2, "124"}}), {1}},
        {"an unknown id's marker", storedWith({{15, "1984"}}), {}},
        {"a negative marker", storedWith({{1, "-124"}}), {}},
        {"a leading zero", storedWith({{1, "0124"}}), {}},
        {"a trailing space", storedWith({{1, "124 "}}), {}},
        {"a huge entry", std::string(2'000'000, '1'), {}},
        {"a huge number of entries", std::string(2'000'000, '5'), {}},
        {"a huge first entry", "1" + std::string(40, '0') + "5124", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ownedcards::Decoded decoded = ownedcards::decode(c.stored, kMulti);
        EXPECT_FALSE(decoded.wellFormed);
        EXPECT_EQ(ownedIn(c.stored), c.owned);
        EXPECT_TRUE(ownedcards::decode(ownedcards::encode(decoded.entries), kMulti).wellFormed)
            << "what is kept is written back in the expected form";
    }
}

// Groups are counted from the right, and the sign stays outside them, as in "-1 500". INT_MIN is
// the hard case: its positive value is one more than INT_MAX, so it cannot simply be negated as an
// int.
TEST(PriceText, DigitsAreGroupedByThreeWithASpace) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {5, "5"},
        {950, "950"},
        {1000, "1 000"},
        {1500, "1 500"},
        {20000, "20 000"},
        {999999, "999 999"},
        {1000000, "1 000 000"},
        {INT_MAX, "2 147 483 647"},
        {-1500, "-1 500"},
        {INT_MIN, "-2 147 483 648"},
    };
    for (const auto& [coins, text] : cases) EXPECT_EQ(priceText(coins), text) << coins;
}

struct CardCatalogueData : ::testing::Test {
    // The options are built in a lambda because the harness takes them at construction, as a
    // member initializer.
    test::Harness h{[] {
        test::HarnessOptions o;
        o.registerGameScenes = false;
        return o;
    }()};

    // Reads the file anew at each call, so the damage done for one case cannot reach the next.
    static nlohmann::json shipped() {
        std::ifstream in(std::string(KW_DEFAULT_ASSET_DIR) + "/data/cards.json");
        return nlohmann::json::parse(in);
    }
    // Returns the parse error's text, or an empty string when the document is accepted. Another
    // type of exception is not caught and fails the test.
    std::string errorOf(const nlohmann::json& doc) {
        auto scope = h.enter();
        try {
            scenedata::parseText<CardCatalogue>(doc.dump(), "cards.json");
        } catch (const scenedata::SceneDataError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(CardCatalogueData, ShippedCardsAreWholeInEveryLanguage) {
    auto scope = h.enter();
    const CardCatalogue catalogue = CardCatalogue::load();
    for (int id = 0; id < CardCatalogue::kCardCount; ++id) {
        const CardCatalogue::Card& card = catalogue.cards[static_cast<std::size_t>(id)];
        SCOPED_TRACE(id);
        EXPECT_EQ(card.id, id);
        EXPECT_TRUE(engine::SpriteLibrary::has(card.picture));
        EXPECT_GT(card.price, 0);
        for (const char* language : {"en", "fr", "es"}) {
            const CardCatalogue::Texts& t = card.textsIn(language);
            EXPECT_FALSE(t.name.empty() || t.intro.empty() || t.info.empty() || t.detail.empty()) << language;
        }
    }
    // A language the catalogue does not hold falls back to the English texts.
    EXPECT_EQ(catalogue.cards[1].textsIn("de").name, catalogue.cards[1].en.name);
}

TEST_F(CardCatalogueData, DamagedCatalogueNamesTheKey) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        const char* message;
    };
    // The index in a key is the place in the list, not the card's id: giving the fifth card id 2
    // is reported at cards[4].id. The messages are fragments, searched for inside the full text,
    // so wording around them may change.
    const Case cases[] = {
        {"a card missing", [](nlohmann::json& d) { d["cards"].erase(3); }, "key 'cards': expected 16 cards, found 15"},
        {"an id twice", [](nlohmann::json& d) { d["cards"][4]["id"] = 2; },
         "key 'cards[4].id': card 2 is listed twice"},
        {"an id out of range", [](nlohmann::json& d) { d["cards"][0]["id"] = 16; }, "key 'cards[0].id': 16 is outside"},
        {"a negative price", [](nlohmann::json& d) { d["cards"][5]["price"] = -1; },
         "key 'cards[5].price': -1 is outside"},
        {"a rank past the last", [](nlohmann::json& d) { d["cards"][6]["rank"] = 6; },
         "key 'cards[6].rank': 6 is outside"},
        {"an unknown picture", [](nlohmann::json& d) { d["cards"][7]["picture"] = "card_99"; },
         "key 'cards[7].picture': 'card_99' is not in the art manifest"},
        {"a text missing", [](nlohmann::json& d) { d["cards"][8]["es"].erase("detail"); },
         "key 'cards[8].es.detail': missing"},
    };
    // The undamaged document must parse first; otherwise an error below could come from the
    // shipped data and not from the damage.
    EXPECT_EQ(errorOf(shipped()), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json doc = shipped();
        c.damage(doc);
        EXPECT_NE(errorOf(doc).find(c.message), std::string::npos) << errorOf(doc);
    }
}

}  // namespace
