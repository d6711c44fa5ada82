#pragma once
// The card collection: which of the sixteen cards the player owns (the preference "poca"), the
// collection scene's list and detail dialog with the purchase, and, in a battle, the card list
// that offers only owned cards and disables them as they are spent.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class scoreManager;

class cartesManager : public engine::Component {
public:
    static constexpr int kCardCount = 16;
    template <typename T>
    using PerCard = std::array<T, kCardCount>;

    engine::Ref<scoreManager> scoreValues;
    bool inGameCards = false;
    int xprcLvl = 0;
    engine::Ref<engine::Text> cardName, intro, info, detail, cardValue;
    engine::Ref<engine::Image> imageCarte;
    engine::Ref<engine::GameObject> buyButton;
    PerCard<engine::Ref<engine::GameObject>> cardsObj{};
    PerCard<engine::Sprite> cardIdImages{};
    PerCard<int> cardIdLevel{};
    PerCard<std::string> cardNamesFR, cardIntroFR, cardInfoFR, cardDetailFR;
    PerCard<std::string> cardNamesEN, cardIntroEN, cardInfoEN, cardDetailEN;
    PerCard<std::string> cardNamesES, cardIntroES, cardInfoES, cardDetailES;
    PerCard<int> cardPrice{};
    std::string cardNames, cardIntro, cardInfo, cardDetail;
    int SelectedCard = 0;
    // Keeps the stored entries from being the plain card ids; no marker of cards 1-15 holds a 5.
    static constexpr int kOwnershipMultiplier = 124;
    int secCardMulti;
    PerCard<std::string> possessedCards{};
    std::string langState;

    cartesManager();

    void start() override;
    void update() override;

    void possCards();
    void updateCartes();
    bool checkIfCardIsPossessed(int cardId) const;
    void showCardDetail(int cardId);
    void buyCard();
    void diableAllInGameCards();
    void disableInGameCard(int id);

private:
    // The four text arrays of one language.
    struct CardTexts {
        const PerCard<std::string>* names;
        const PerCard<std::string>* intros;
        const PerCard<std::string>* infos;
        const PerCard<std::string>* details;
    };

    // Whether the player may buy the card now: below its rank, owned or too few coins say no.
    bool canBuy(int cardId);
    CardTexts textsIn(const std::string& language) const;
};
