/*
 * Reads the card catalogue from JSON and copies it into the card manager's per-card arrays. Each
 * card's numbers and picture are checked as it is converted, then the whole list is checked for
 * length and repeated ids. The card id is the index everywhere, so the order of the list in the
 * data does not matter.
 */
#include "scenes/CardCatalogue.h"

#include <cstddef>
#include <vector>

#include "battle/cartesManager.h"
#include "platform/render/Sprite.h"
#include "scenes/SceneData.h"

using scenedata::field;

namespace {

// Both bounds are inclusive: a price of -1 is reported under "price" as "-1 is outside
// 0..99999999". The value is already in `out` when it is tested.
void intIn(const nlohmann::json& node, const char* key, int low, int high, int& out) {
    field(node, key, out);
    if (out < low || out > high)
        scenedata::rethrowUnder(
            key, {"", std::to_string(out) + " is outside " + std::to_string(low) + ".." + std::to_string(high)});
}

// The four arrays share one type, so swapped arguments would compile and put texts in the wrong
// place.
void setText(cartesManager::PerCard<std::string>& names, cartesManager::PerCard<std::string>& intros,
             cartesManager::PerCard<std::string>& infos, cartesManager::PerCard<std::string>& details, std::size_t id,
             const CardCatalogue::Texts& texts) {
    names[id] = texts.name;
    intros[id] = texts.intro;
    infos[id] = texts.info;
    details[id] = texts.detail;
}

}  // namespace

// Codes must match exactly; anything else, "FR" included, gets English. The reference points into
// this card and lives no longer than it.
const CardCatalogue::Texts& CardCatalogue::Card::textsIn(const std::string& languageCode) const {
    if (languageCode == "fr") return fr;
    if (languageCode == "es") return es;
    return en;
}

CardCatalogue CardCatalogue::load() { return scenedata::read<CardCatalogue>(kDataName); }

void from_json(const nlohmann::json& node, CardCatalogue::Texts& out) {
    field(node, "name", out.name);
    field(node, "intro", out.intro);
    field(node, "info", out.info);
    field(node, "detail", out.detail);
}

void from_json(const nlohmann::json& node, CardCatalogue::Card& out) {
    intIn(node, "id", 0, CardCatalogue::kCardCount - 1, out.id);
    field(node, "picture", out.picture);
    // Checked here so that a wrong picture name is reported against its card's entry, before the
    // manager asks for the sprite.
    if (!engine::SpriteLibrary::has(out.picture))
        scenedata::rethrowUnder("picture", {"", "'" + out.picture + "' is not in the art manifest"});
    intIn(node, "price", 0, 99'999'999, out.price);
    intIn(node, "rank", 0, CardCatalogue::kHighestRank, out.rank);
    field(node, "en", out.en);
    field(node, "fr", out.fr);
    field(node, "es", out.es);
}

void from_json(const nlohmann::json& node, CardCatalogue& out) {
    std::vector<CardCatalogue::Card> listed;
    field(node, "cards", listed);
    // The right count, ids in range and no repeats together mean that every slot of `out.cards`
    // gets filled.
    if (listed.size() != CardCatalogue::kCardCount)
        scenedata::rethrowUnder("cards", {"", "expected 16 cards, found " + std::to_string(listed.size())});
    std::array<bool, CardCatalogue::kCardCount> seen{};
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto id = static_cast<std::size_t>(listed[i].id);
        // Indexing relies on the range check made when the card was converted. The path gives the
        // position in the list, not the id: if the first two entries both have id 3, the error
        // names "cards[1].id" and card 3.
        if (seen[id])
            scenedata::rethrowUnder("cards[" + std::to_string(i) + "].id",
                                    {"", "card " + std::to_string(id) + " is listed twice"});
        seen[id] = true;
        out.cards[id] = listed[i];
    }
}

// Loading finishes before the copying starts, so an exception while reading leaves the manager
// untouched.
void loadCardCatalogue(cartesManager& manager) { loadCardCatalogue(manager, CardCatalogue::load()); }

void loadCardCatalogue(cartesManager& manager, const CardCatalogue& catalogue) {
    for (const CardCatalogue::Card& card : catalogue.cards) {
        const auto id = static_cast<std::size_t>(card.id);
        manager.cardIdImages[id] = engine::SpriteLibrary::get(card.picture);
        manager.cardPrice[id] = card.price;
        manager.cardIdLevel[id] = card.rank;
        setText(manager.cardNamesEN, manager.cardIntroEN, manager.cardInfoEN, manager.cardDetailEN, id, card.en);
        setText(manager.cardNamesFR, manager.cardIntroFR, manager.cardInfoFR, manager.cardDetailFR, id, card.fr);
        setText(manager.cardNamesES, manager.cardIntroES, manager.cardInfoES, manager.cardDetailES, id, card.es);
    }
}
