// The player store's ranks and match results.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "progression/GameInterfaceManager.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "ui/HomeManager.h"

namespace {

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }

constexpr const char* kBattleUnderWay = "kwHQbEG";
constexpr const char* kBattleLevel = "kwHQbEGLvl";

// Truncates toward zero into the range of an int whose negation is still an int, so that a
// scene's tuning or a wild unit count can neither wrap nor overflow a conversion.
int truncated(double v) {
    constexpr double top = std::numeric_limits<int>::max();
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -top, top));
}

int rankIndex(int coef) { return std::clamp(coef, 0, scoreManager::kRankCount - 1); }

void countKey(const char* key) {
    const int count = prefs().getInt(key, 0);
    prefs().setInt(key, count < std::numeric_limits<int>::max() ? count + 1 : count);
}

}  // namespace

int scoreManager::getRankCoef() {
    const int exper = getCurrentExper();
    int coef = 0;
    for (int c = 1; c < kRankCount && coef == 0; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (expMinVal[i] <= exper && exper <= expMaxVal[i]) coef = c;
    }
    if (prefs().getInt("rkcoef", -1) != coef) prefs().setInt("rkcoef", coef);
    return coef;
}

int scoreManager::getMaxRank(int coef) const { return expMaxVal[static_cast<std::size_t>(rankIndex(coef))]; }
int scoreManager::getMinRank(int coef) const { return expMinVal[static_cast<std::size_t>(rankIndex(coef))]; }

int scoreManager::loseAmount(const std::string& humanIA, int IALevel) {
    float points = cMultiplayerLose;
    if (humanIA == "IA") points = IALevel == 0 ? cEasyLose : (IALevel == 1 ? cMediLose : cHardLose);
    const double amount =
        static_cast<double>(ratMult) * truncated(static_cast<double>(XpLoseVal) * static_cast<double>(points));
    return std::abs(truncated(amount));
}

void scoreManager::winLose(bool haveWon, int nbrDestroyedUnit, const std::string& humanIA, bool localMulti) {
    if (estDejaPasse) {
        spdlog::info("The match is credited already; the second result is ignored");
        return;
    }
    estDejaPasse = true;
    const int destroyed = std::max(0, nbrDestroyedUnit);
    recordStateBefore();
    countResult(haveWon, humanIA, localMulti);
    const MatchCredit credit = computeCredit(haveWon, destroyed, humanIA, localMulti);
    showOnInterface(credit, destroyed, humanIA != "IA");
    stageExperChange(credit.exper);
    write(Kind::Coins, std::int64_t{read(Kind::Coins)} + credit.coins);
    writeKeys(std::int64_t{getCurrentKeys()} + clefs);
    // A credited match has ended normally: clearing the flag in the same save means a crash
    // can neither lose the credit nor charge the abandoned-battle penalty on top of it.
    prefs().setInt(kBattleUnderWay, 0);
    scheduleCloudSave();
    commit();
    updateExprToGPG(getCurrentExper());
}

void scoreManager::recordStateBefore() {
    PersistentManagerScript& record = PersistentManagerScript::get();
    record.animExpr = getCurrentExper();
    record.animCoin = getCurrentCoins();
    record.animRankCoef = getRankCoef();
}

void scoreManager::countResult(bool haveWon, const std::string& humanIA, bool localMulti) {
    if (humanIA == "IA")
        countKey(haveWon ? "vctr" : "dfts");
    else if (localMulti)
        countKey(haveWon ? "vctrlm" : "dftslm");
    else
        countKey(haveWon ? "vctrom" : "dftsom");
}

void scoreManager::matchPoints(bool haveWon, int level, float& ratio) {
    const float ratios[] = {ratUDEasy, ratUDMedi, ratUDHard};
    const float winPoints[] = {cEasyWin, cMediWin, cHardWin};
    const float losePoints[] = {cEasyLose, cMediLose, cHardLose};
    const int keys[] = {clefWinValIA1, clefWinValIA2, clefWinValIA3};
    if (level < 0 || level > 2) return;  // an unknown level credits the destroyed units only
    const auto i = static_cast<std::size_t>(level);
    ratio = ratios[i];
    xprc = haveWon ? XpWinVal * winPoints[i] : XpLoseVal * losePoints[i];
    tune = haveWon ? winPoints[i] * tuneWinVal : losePoints[i] * tuneLoseVal;
    clefs = haveWon ? keys[i] : 0;
}

scoreManager::MatchCredit scoreManager::computeCredit(bool haveWon, int destroyed, const std::string& humanIA,
                                                      bool localMulti) {
    clefs = 0;
    xprc = tune = ud_xprc = 0;
    ud_tune = 0;
    float ratio = ratUDHard;
    if (humanIA == "IA") {
        matchPoints(haveWon, PersistentManagerScript::get().IA_Level, ratio);
    } else if (localMulti) {
        xprc = tune = haveWon ? 1.0f : 0.0f;
    } else {
        xprc = haveWon ? XpWinVal * cMultiplayerWin : XpLoseVal * cMultiplayerLose;
        tune = haveWon ? cMultiplayerWin * tuneWinVal : cMultiplayerLose * tuneLoseVal;
        clefs = haveWon ? clefWinValMultiOnl : 0;
    }
    MatchCredit credit;
    if (localMulti) {
        // A local match credits its amounts as they are, with no keys and no unit part.
        clefs = 0;
        credit.shownXprc = credit.exper = truncated(xprc);
        credit.shownTune = credit.coins = truncated(tune);
        return credit;
    }
    ud_xprc = static_cast<float>(destroyed * 1.5 * static_cast<double>(ratio));
    ud_tune = truncated(static_cast<double>(ratio) * (15.0 * destroyed));
    credit.shownXprc = truncated(static_cast<double>(ratMult) * truncated(xprc));
    credit.shownTune = truncated(static_cast<double>(ratMult) * truncated(tune));
    credit.shownUdXprc = truncated(static_cast<double>(ud_xprc) * ratMult);
    credit.shownUdTune = truncated(static_cast<double>(ratMult) * ud_tune);
    // The credit is the sum of the parts the end-of-match screen shows, so that the total read
    // there is the amount the store takes or gives.
    credit.exper = truncated(static_cast<double>(credit.shownXprc) + credit.shownUdXprc);
    credit.coins = truncated(static_cast<double>(credit.shownTune) + credit.shownUdTune);
    return credit;
}

void scoreManager::showOnInterface(const MatchCredit& credit, int destroyed, bool multiPlayer) const {
    GameInterfaceManager* screen = GameInterfaceManager::Instance.get();
    if (!screen) return;
    screen->multiPlayerGame = multiPlayer;
    screen->xprc = credit.shownXprc;
    screen->tune = credit.shownTune;
    screen->ud_xprc = credit.shownUdXprc;
    screen->ud_tune = credit.shownUdTune;
    screen->nbrDestroyedUnit = destroyed;
    screen->clefs = clefs;
}

void scoreManager::chargeAbandonedBattle() {
    if (prefs().getInt(kBattleUnderWay, 0) != 1) return;
    const int level = prefs().getInt(kBattleLevel, 0);
    const int amount = level == kOnlineBattleLevel ? loseAmount("HUM", 0) : loseAmount("IA", level);
    // Charged only where the home screen shows it; elsewhere the penalty is waived.
    if (HomeManager::Instance) {
        spdlog::info("A battle was left unfinished: {} experience taken", amount);
        startHomeCounter(Kind::Exper, amount, false);
        stageRemove(Kind::Exper, amount);
        scheduleCloudSave();
    }
    prefs().setInt(kBattleLevel, 0);
    prefs().setInt(kBattleUnderWay, 0);
    // The penalty and the cleared flag in one save: it is charged exactly once.
    commit();
}
