#pragma once
// The battle interface: the battle music, the count of battles launched, and the end-of-match
// screen with its banner, the computer's level, the recaps of both boards and the rewards of the
// match counted up in steps, ending on the coin and experience counters moving from their values
// before the match to the new ones. It computes no reward: the player store writes the amounts.
#include <array>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Task.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class GamePlateauManager;

class GameInterfaceManager : public engine::Component {
public:
    static inline engine::InstanceSlot<GameInterfaceManager> Instance;
    static constexpr const char* kMatchUnderWayKey = "kwHQbEG";
    static constexpr const char* kBattlesLaunchedKey = "kwNbPL";

    engine::Ref<GamePlateauManager> gameManager;
    engine::Ref<engine::AudioSource> musicAudioSource;
    std::string SoundMuteState = "on";
    // False after a match against the computer, true against a human; written by the store.
    bool multiPlayerGame = false;
    engine::Ref<engine::GameObject> boutonsTest;
    bool testActif = false;

    engine::Ref<engine::Text> endGameTitle, aiLevelTitle, aiLevelText, unitDestroyedTitle, unitDestroyedInt,
        keyIntField;
    engine::Ref<engine::GameObject> keysIcon;
    engine::Ref<engine::Text> aiExpInt, aiMoneyInt, udExpInt, udMoneyInt, TotExpInt, TotMoneyInt;
    engine::Ref<engine::GameObject> endGame, endGameTopElmnt;
    engine::Template BoardTile, BoardOccupied, BoardHit, BoardAttacked;
    engine::Ref<engine::GameObject> Conteneur1, Conteneur2;
    engine::Ref<engine::GameObject> bandeauWin, bandeauLose;
    engine::Ref<engine::Slider> expBar;
    engine::Ref<engine::Text> expBarTxt, tunBarTxt, mpBarTxt;
    engine::Ref<engine::Image> rankLevel;
    std::array<engine::Sprite, 6> rankLevels{};

    float animDelay = 0.05f;
    // The amounts of the match, written by the player store when it credits the match.
    int clefs = 0;
    int xprc = 0;  // negative after a loss
    int tune = 0;
    int ud_xprc = 0;
    int ud_tune = 0;
    int nbrDestroyedUnit = 0;
    int nbrCases = 9;
    // The music starts a moment after the scene, so its synthesis does not hold up the first frame.
    float musicDelay = 0.5f;

    void awake() override;
    void start() override;
    void update() override;

    void showEndGame();
    // Whether the end-of-match screen has been drawn for this match.
    bool endGameShown() const { return endGameShown_; }
    void revanche();
    void showCardsList();
    // Back to the home screen, from the end-of-match screen.
    void retourMenu();
    void MainMuteMusic();

private:
    void startMusic();
    void showBars();
    void showResult();
    void Plateaux(engine::GameObject& Conteneur);
    std::string experienceText(long long value, int bound) const;
    const engine::Template& tileFor(const std::string& cellName, bool secondBoard) const;

    engine::Task getScores();
    engine::Task Rewarding(int amount, engine::Ref<engine::Text> textObject, int numbase, std::string sign);
    engine::Task coinsAnim(int amount, int currentCoins, bool ajout);
    engine::Task ExperAnim(int amount, int currentExper, bool ajout);
    engine::Task txtColorAdd(engine::Ref<engine::Text> barTxt);
    void finishExperAnim(int oldRankCoef);
    void tick();

    bool endGameShown_ = false;
    long long lastTickFrame_ = -1;
};
