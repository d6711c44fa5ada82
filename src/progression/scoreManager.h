#pragma once
// The player store: the four currencies kept in the preferences store, ranks from experience and
// the crediting of match results.
//
// Coins, experience and MP are each kept under two keys, each through its own form
// multiplier x value + addend (see StoredNumber), and cross-checked when read: a hand-edited pair
// reads 0 (coins, experience) or the smaller reading (MP). A value is held between 0 and the
// largest value both of its forms can store: a credit beyond it saturates, so the forms never
// wrap and never disagree. Every public change is one save of the preferences store; a match
// result is credited in one save as well.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "progression/StoredNumber.h"

class StoreTestPanel;

class scoreManager : public engine::Component {
public:
    static inline engine::InstanceSlot<scoreManager> Instance;
    static constexpr int kRankCount = 6;
    // The computer level "kwHQbEGLvl" holds for an abandoned online battle.
    static constexpr int kOnlineBattleLevel = 55;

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

    // Set by the scene from its data; all zero until then (every experience is rank 0).
    std::array<int, kRankCount> expMaxVal{}, expMinVal{};
    int expMaxDisplay = 0;
    std::array<int, kRankCount> rewardCoef{};

    // The forms of the seven keys. Every build that reads the same preferences or cloud record
    // must keep these values.
    int magKNum = 3, magKPlu = 157;    // "clef"
    int magCNum = 7, magCPlu = 1301;   // "tune"
    int smaCNum = 13, smaCPlu = 977;   // "masar"
    int magENum = 11, magEPlu = 4099;  // "xprc"
    int smaENum = 17, smaEPlu = 733;   // "khobr"
    int magMNum = 5, magMPlu = 2203;   // "mspo"
    int smaMNum = 9, smaMPlu = 611;    // "mohem"
    bool testON = false;

    void awake() override;
    // Charges the penalty of a battle left unfinished.
    void start() override;

    // Reads; each also keeps its result in the matching current* field.
    int getCurrentCoins();
    int getCurrentExper();
    int getCurrentMP();
    int getCurrentKeys();
    int Coins() { return getCurrentCoins(); }
    int Exper() { return getCurrentExper(); }
    int Mpoints() { return getCurrentMP(); }
    int Keys() { return getCurrentKeys(); }

    // Amounts are not negative: a negative amount is refused with a log line and changes nothing.
    void AddCoins(int amount);
    // Takes the coins only when the player has that many; otherwise nothing changes.
    void RemoveCoins(int amount);
    void FirstTimeAddCoins(int amount);
    void AddExper(int amount);
    // Removals of experience and MP are not checked against the balance: they stop at 0.
    void RemoveExper(int amount);
    void AddMPs(int amount);
    void RemoveMPs(int amount);
    void AddKeys(int amount);
    void RemoveKeys(int amount);
    void ResetKeys();
    // The change together with the home screen's counter animation; nothing at all happens in a
    // scene without the home screen. vtype is "coin", "expr" or "mp".
    void animAdd(int amount, const std::string& vtype);
    void animRem(int amount, const std::string& vtype);

    void SaveToCloud();
    void updateExprToGPG(int amount);
    // 32-bit two's complement in upper-case hexadecimal, no leading zeros.
    static std::string inttohex(int intv);
    // Reads what inttohex writes ("" is 0); text that is not up to 8 hexadecimal digits reads 0.
    static int hextoint(const std::string& hexv);
    void testIsOn();

    int getRankCoef();
    int getMaxRank(int coef) const;
    int getMinRank(int coef) const;
    // Credits a finished match once per store; the second call for the same match is ignored.
    void winLose(bool haveWon, int nbrDestroyedUnit, const std::string& humanIA, bool localMulti);
    // The experience a player loses by leaving a match under way.
    int loseAmount(const std::string& humanIA, int IALevel);
    void testWin(const std::string& gameType);
    void testLose(const std::string& gameType);

    // The largest coins, experience, MP and keys the store can hold.
    int coinsCap() const;
    int experCap() const;
    int mpCap() const;
    int keysCap() const;

private:
    enum class Kind { Coins, Exper, MP };
    struct Forms {
        const char* firstKey;
        const char* secondKey;
        StoredNumber first;
        StoredNumber second;
    };
    // What a match credits, and the parts the end-of-match screen shows.
    struct MatchCredit {
        int shownXprc = 0, shownTune = 0, shownUdXprc = 0, shownUdTune = 0;
        int exper = 0, coins = 0;
    };

    Forms formsOf(Kind kind) const;
    StoredNumber keyForm() const { return {magKNum, magKPlu}; }
    static int capOf(const Forms& forms);
    static std::optional<std::int64_t> readHex(const std::string& text);
    int read(Kind kind);
    void write(Kind kind, std::int64_t value);
    void writeKeys(std::int64_t value);
    static std::optional<Kind> kindOf(const std::string& vtype);
    bool refusedNegative(const char* operation, int amount) const;

    // Each stage* writes the preferences without saving them; false when nothing changed.
    bool stageAdd(Kind kind, int amount);
    bool stageRemove(Kind kind, int amount);
    void stageExperChange(int change);
    void commit();
    void changed();
    void scheduleCloudSave();
    void startHomeCounter(Kind kind, int amount, bool adding);

    void recordStateBefore();
    void countResult(bool haveWon, const std::string& humanIA, bool localMulti);
    MatchCredit computeCredit(bool haveWon, int destroyed, const std::string& humanIA, bool localMulti);
    void matchPoints(bool haveWon, int level, float& ratio);
    void showOnInterface(const MatchCredit& credit, int destroyed, bool multiPlayer) const;
    void chargeAbandonedBattle();
    void runTest(bool haveWon, const std::string& gameType);
    void syncTestPanel();
};
