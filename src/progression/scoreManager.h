#pragma once
// The player store: the four currencies kept in the preferences store, ranks from experience and
// the crediting of match results. Stand-in bodies until the store arrives: coins are a plain
// number under their first key, the rest reads 0 and changes nothing.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class scoreManager : public engine::Component {
public:
    static inline engine::InstanceSlot<scoreManager> Instance;
    static constexpr int kRankCount = 6;

    bool onHome = false;
    int currentKeys = 0, currentCoins = 0, currentExper = 0, currentMP = 0;
    int clefs = 0;
    float xprc = 0, tune = 0, ud_xprc = 0;
    int ud_tune = 0;
    // Set by the first result: a destroying shot runs the end-of-match test twice, and a match is
    // credited once (one store per battle scene).
    bool estDejaPasse = false;

    int ratMult = 2;
    float ratUDEasy = 0.25f, ratUDMedi = 0.5f, ratUDHard = 1;
    float XpWinVal = 2, tuneWinVal = 5, XpLoseVal = -1, tuneLoseVal = 0;
    int clefWinValIA1 = 1, clefWinValIA2 = 2, clefWinValIA3 = 3, clefWinValMultiLoc = 0, clefWinValMultiOnl = 5;
    float cEasyWin = 1, cEasyLose = 10, cMediWin = 5, cMediLose = 10, cHardWin = 10, cHardLose = 10;
    float cMultiplayerWin = 10, cMultiplayerLose = 10;

    std::array<int, kRankCount> expMaxVal{}, expMinVal{};
    int expMaxDisplay = 0;
    std::array<int, kRankCount> rewardCoef{};
    bool testON = false;

    void awake() override;

    // Reads; each also keeps its result in the matching current* field.
    int getCurrentCoins();
    int getCurrentExper();
    int getCurrentMP();
    int getCurrentKeys();
    int Coins() { return getCurrentCoins(); }
    int Exper() { return getCurrentExper(); }
    int Mpoints() { return getCurrentMP(); }
    int Keys() { return getCurrentKeys(); }

    void AddCoins(int amount);
    // Takes the coins only when the player has that many; otherwise nothing changes.
    void RemoveCoins(int amount);
    void FirstTimeAddCoins(int amount);
    void AddExper(int amount);
    void RemoveExper(int amount);
    void AddMPs(int amount);
    void RemoveMPs(int amount);
    void AddKeys(int amount);
    void RemoveKeys(int amount);
    void ResetKeys();
    void animAdd(int amount, const std::string& vtype);
    void animRem(int amount, const std::string& vtype);

    void SaveToCloud();
    void updateExprToGPG(int amount);
    static std::string inttohex(int intv);
    static int hextoint(const std::string& hexv);
    void testIsOn();

    int getRankCoef();
    int getMaxRank(int coef) const;
    int getMinRank(int coef) const;
    void winLose(bool haveWon, int nbrDestroyedUnit, const std::string& humanIA, bool localMulti);
    // The experience a player loses by leaving a match under way.
    int loseAmount(const std::string& humanIA, int IALevel);
    void testWin(const std::string& gameType);
    void testLose(const std::string& gameType);
};
