/*
 * Loads the owned cards from the preferences as one marker per card, then paints the card list
 * from them. The collection scene goes on through showCardDetail, which leaves the chosen card in
 * SelectedCard, to buyCard, which reads it from there. Both ask canBuy, the first to set the
 * button and the second before coins are taken. In a battle the same list hides the cards that are
 * not owned and is disabled card by card.
 */
#include "battle/cartesManager.h"

#include <spdlog/spdlog.h>

#include "battle/OwnedCardsCodec.h"
#include "battle/PriceText.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "progression/scoreManager.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogCartesDetails.h"

namespace {

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }

constexpr const char* kOwnedKey = "poca";
constexpr const char* kRankKey = "rkcoef";
// The tint of an owned card in the collection (0.75, 1, 0.35).
const engine::Color kOwnedTint{191, 255, 89, 255};

bool isCardId(int id) { return id >= 0 && id < cartesManager::kCardCount; }

std::size_t slot(int id) { return static_cast<std::size_t>(id); }

engine::Button* buttonOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->getComponent<engine::Button>() : nullptr;
}

void setInteractable(const engine::Ref<engine::GameObject>& object, bool interactable) {
    if (engine::Button* button = buttonOf(object)) button->interactable = interactable;
}

void show(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

std::string languageName(const std::string& code) {
    if (code == "fr") return "French";
    if (code == "es") return "Spanish";
    return "English";
}

}  // namespace

cartesManager::cartesManager() : secCardMulti(kOwnershipMultiplier) {}

// The rank must be read before possCards, since the updateCartes it ends with compares it with the
// level of each card.
void cartesManager::start() {
    langState = languageName(engine::Engine::current().locale().language());
    xprcLvl = prefs().getInt(kRankKey, 0);
    possCards();
}

// Read again at each update so that a change of language reaches the next showCardDetail; texts
// already on screen stay as they are.
void cartesManager::update() { langState = languageName(engine::Engine::current().locale().language()); }

// With nothing stored, the encoded empty collection is written at once and the entries stay blank.
// Damaged data is not fatal: whatever entries the decoder returns are used after the warning.
void cartesManager::possCards() {
    const std::string stored = prefs().getString(kOwnedKey, "");
    possessedCards = {};
    if (stored.empty()) {
        prefs().setString(kOwnedKey, ownedcards::noneOwned());
        prefs().save();
    } else {
        const ownedcards::Decoded decoded = ownedcards::decode(stored, secCardMulti);
        if (!decoded.wellFormed)
            spdlog::warn("The owned cards (\"poca\") are damaged: only the cards it marks as bought are kept");
        possessedCards = decoded.entries;
    }
    updateCartes();
}

void cartesManager::updateCartes() {
    for (int id = 0; id < kCardCount; ++id) {
        engine::GameObject* card = cardsObj[slot(id)].get();
        if (!card) continue;
        // The battle list stops here for each card, so the rank lock and the owned tint below
        // belong to the collection scene alone.
        if (inGameCards) {
            if (!checkIfCardIsPossessed(id)) card->setActive(false);
            continue;
        }
        if (xprcLvl < cardIdLevel[slot(id)]) setInteractable(cardsObj[slot(id)], false);
        if (checkIfCardIsPossessed(id))
            if (auto* image = card->getComponent<engine::Image>()) image->color = kOwnedTint;
    }
}

// An entry counts as owned only when it equals the marker computed for that very card, so a blank
// or foreign entry reads as not owned. An id out of range gives false without touching the array.
bool cartesManager::checkIfCardIsPossessed(int cardId) const {
    return isCardId(cardId) && possessedCards[slot(cardId)] == ownedcards::markerOf(cardId, secCardMulti);
}

// The id must already be in range: both callers test isCardId first, as the arrays are indexed
// here unchecked. Coins equal to the price are enough.
bool cartesManager::canBuy(int cardId) {
    if (!scoreValues || xprcLvl < cardIdLevel[slot(cardId)] || checkIfCardIsPossessed(cardId)) return false;
    return scoreValues->Coins() >= cardPrice[slot(cardId)];
}

void cartesManager::showCardDetail(int cardId) {
    if (!isCardId(cardId)) {
        spdlog::warn("No card {} in the collection; its details are not shown", cardId);
        return;
    }
    // Kept multiplied, as buyCard expects: with the multiplier 124, card 3 is stored as 372.
    SelectedCard = cardId * secCardMulti;
    setInteractable(buyButton, canBuy(cardId));
    const CardTexts texts = textsIn(langState);
    cardNames = (*texts.names)[slot(cardId)];
    cardIntro = (*texts.intros)[slot(cardId)];
    cardInfo = (*texts.infos)[slot(cardId)];
    cardDetail = (*texts.details)[slot(cardId)];
    if (DialogCartesDetails::Instance) DialogCartesDetails::Instance->Show();
    if (imageCarte) imageCarte->sprite = cardIdImages[slot(cardId)];
    show(cardName, cardNames);
    show(intro, cardIntro);
    show(info, cardInfo);
    show(detail, cardDetail);
    show(cardValue, priceText(cardPrice[slot(cardId)]));
}

cartesManager::CardTexts cartesManager::textsIn(const std::string& language) const {
    if (language == "French") return {&cardNamesFR, &cardIntroFR, &cardInfoFR, &cardDetailFR};
    if (language == "Spanish") return {&cardNamesES, &cardIntroES, &cardInfoES, &cardDetailES};
    return {&cardNamesEN, &cardIntroEN, &cardInfoEN, &cardDetailEN};
}

void cartesManager::buyCard() {
    const int cardId = ownedcards::cardOfMarkerValue(SelectedCard, secCardMulti);
    if (!isCardId(cardId)) {
        spdlog::warn("No card stands for the selection {}; nothing is bought", SelectedCard);
        return;
    }
    // The button is disabled in these cases, but a purchase is checked where the coins are taken.
    if (!canBuy(cardId)) {
        spdlog::info("Card {} is not bought: already owned, above the player's rank or too few coins", cardId);
        setInteractable(buyButton, false);
        return;
    }
    const int price = cardPrice[slot(cardId)];
    // The balance before the purchase serves twice: it is handed to the home screen, and it is the
    // base of the check that the payment went through.
    const int coins = scoreValues->Coins();
    if (HomeManager* home = HomeManager::Instance.get()) home->remCoins(price, coins);
    // The card is written before the coins are taken, so that the store's save holds both or
    // neither: a crash between two saves could otherwise keep the coins spent and the card unowned.
    const std::string storedBefore = prefs().getString(kOwnedKey, "");
    // Together with the stored string, this lets a failed payment put back both the memory and the
    // preference.
    const std::string entryBefore = possessedCards[slot(cardId)];
    possessedCards[slot(cardId)] = ownedcards::markerOf(cardId, secCardMulti);
    prefs().setString(kOwnedKey, ownedcards::encode(possessedCards));
    scoreValues->RemoveCoins(price);
    // With 500 coins and a price of 200, anything but 300 left counts as a failed payment, and the
    // card is withdrawn again.
    if (scoreValues->Coins() != coins - price) {
        spdlog::error("The coins for card {} were not taken; the card is not granted", cardId);
        possessedCards[slot(cardId)] = entryBefore;
        prefs().setString(kOwnedKey, storedBefore);
        return;
    }
    prefs().save();
    // The card is now owned, so canBuy would refuse it; the list is then repainted to give it the
    // owned tint.
    setInteractable(buyButton, false);
    updateCartes();
}

void cartesManager::diableAllInGameCards() {
    for (const auto& card : cardsObj) setInteractable(card, false);
}

void cartesManager::disableInGameCard(int id) {
    if (isCardId(id)) setInteractable(cardsObj[slot(id)], false);
}
