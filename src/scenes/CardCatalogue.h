#pragma once
// The sixteen cards as the collection and the battle show them, read from assets/data/cards.json:
// each card's picture, price in coins, rank needed to buy it, and its four texts in French,
// English and Spanish. Both the "Cartes" scene and the battle scenes fill their cartesManager
// from it.
#include <array>
#include <string>

#include <nlohmann/json.hpp>

class cartesManager;

struct CardCatalogue {
    struct Texts {
        std::string name, intro, info, detail;
    };
    struct Card {
        int id = -1;
        std::string picture;  // a sprite of the art manifest
        int price = 0;
        int rank = 0;  // rank coefficient 0..5
        Texts en, fr, es;

        // The texts in a language by its code; English for any language without its own.
        const Texts& textsIn(const std::string& languageCode) const;
    };

    static constexpr int kCardCount = 16;
    static constexpr int kHighestRank = 5;
    // Indexed by card id; every id 0..15 appears exactly once in the file.
    std::array<Card, kCardCount> cards;

    static constexpr const char* kDataName = "cards";
    // Throws scenedata::SceneDataError naming the file and the key when the data is not usable.
    static CardCatalogue load();
};

// Fills the catalogue arrays of a collection from the data file (pictures, texts, prices, ranks).
void loadCardCatalogue(cartesManager& manager);
void loadCardCatalogue(cartesManager& manager, const CardCatalogue& catalogue);

void from_json(const nlohmann::json& node, CardCatalogue::Texts& out);
void from_json(const nlohmann::json& node, CardCatalogue::Card& out);
void from_json(const nlohmann::json& node, CardCatalogue& out);
