/*
 * Runs the interface of a battle and the recap at its end. showEndGame opens the recap: it stops
 * the music and two repeating calls of the game manager, fills in bars, result and boards at once,
 * then starts getScores, which launches the counters in three stages a second apart. The bars
 * start from the values held in PersistentManagerScript, count on from there, and finishExperAnim
 * settles the experience and rank on what scoreManager holds. endGameShown_ guards the recap and
 * also keeps the music from starting after it.
 */
#include "progression/GameInterfaceManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>

#include "battle/GamePlateauManager.h"
#include "battle/kwCase.h"
#include "platform/core/Singleton.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/locale/Localization.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/RectTransform.h"
#include "progression/CountSteps.h"
#include "progression/RankChange.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "ui/dialogs/DialogCartes.h"
#include "ui/sound/SoundLibrary.h"
#include "ui/sound/soundManager.h"

namespace {

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }
std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

// An unset reference is skipped, so callers pass labels without checking them, as with setActive.
void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}
void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

constexpr int kTilePitch = 30;  // reference pixels between neighbouring recap tiles
const engine::Color kWhite{255, 255, 255, 255};
const engine::Color kGreen{135, 255, 0, 255};
// A coin count leaps by these while far from its end; experience by the last two.
constexpr int kCoinLeaps[] = {500, 50, 5};
constexpr int kExperLeaps[] = {50, 5};

}  // namespace

void GameInterfaceManager::awake() {
    engine::registerNewest(Instance, *this);
    // start schedules the method and MainMuteMusic cancels it by this same string, so the three
    // have to match.
    bindInvokable("startMusic", &GameInterfaceManager::startMusic);
    SoundMuteState = prefs().getString("setsound", "on");
}

void GameInterfaceManager::start() {
    prefs().setInt(kBattlesLaunchedKey, prefs().getInt(kBattlesLaunchedKey, 0) + 1);
    prefs().save();
    PersistentManagerScript::get().muteState = SoundMuteState;
    setActive(boutonsTest, testActif);
    invoke("startMusic", musicDelay);
}

void GameInterfaceManager::update() {
    // Back does nothing here unless the card list is open.
    if (!engine::Input::getKeyDown(engine::Key::Back)) return;
    if (DialogCartes* cards = DialogCartes::Instance.get(); cards && cards->isVisible()) cards->Close();
}

void GameInterfaceManager::startMusic() {
    engine::AudioSource* source = musicAudioSource.get();
    // An absent mainMusic preference counts as 0, so no music plays until it is set. A
    // SoundMuteState of "off" does not stop the clip from starting; it plays with mute set.
    if (!source || prefs().getInt("mainMusic", 0) == 0 || endGameShown_) return;
    source->clip = &SoundLibrary::get("music_battle");
    source->loop = true;
    source->mute = SoundMuteState == "off";
    source->play();
}

void GameInterfaceManager::MainMuteMusic() {
    // A start still waiting out musicDelay is cancelled too, or the music could begin after this
    // stop.
    cancelInvoke("startMusic");
    if (musicAudioSource) musicAudioSource->stop();
}

// Runs once per match: the dialog that leads here may be closed more than once, and a second
// pass would stack a second recap and a second count on the first.
void GameInterfaceManager::showEndGame() {
    if (endGameShown_) return;
    endGameShown_ = true;
    if (gameManager) {
        gameManager->cancelInvoke("checkP2IsAlive");
        gameManager->cancelInvoke("sendStatusInfo");
    }
    MainMuteMusic();
    setActive(endGame, true);
    setActive(endGameTopElmnt, true);
    // Cleared and saved before the animations, so quitting during the recap does not leave the
    // match marked as under way.
    prefs().setInt(kMatchUnderWayKey, 0);
    prefs().save();
    showBars();
    showResult();
    setText(unitDestroyedInt, std::to_string(nbrDestroyedUnit));
    if (Conteneur1) Plateaux(*Conteneur1);
    if (Conteneur2) Plateaux(*Conteneur2);
    // Started last, because the counters go on from what showBars has just displayed.
    startCoroutine(getScores());
}

void GameInterfaceManager::showBars() {
    const PersistentManagerScript& record = PersistentManagerScript::get();
    // The rank is an index into rankLevels below, so it is held to 0 up to kRankCount - 1.
    const int coef = std::clamp(record.animRankCoef, 0, scoreManager::kRankCount - 1);
    if (scoreManager* store = scoreManager::Instance.get()) {
        const int bound = store->getMaxRank(coef);
        if (expBar) {
            // The range goes in before the value: setValue clamps to the range, and the other
            // order would clamp this experience to the bounds the bar had before.
            expBar->minValue = static_cast<float>(store->getMinRank(coef));
            expBar->maxValue = static_cast<float>(std::min(bound, store->expMaxDisplay));
            expBar->setValue(static_cast<float>(record.animExpr));
        }
        setText(expBarTxt, experienceText(record.animExpr, bound));
        setText(mpBarTxt, std::to_string(store->Mpoints()));
    }
    if (rankLevel) rankLevel->sprite = rankLevels[static_cast<std::size_t>(coef)];
    setText(tunBarTxt, std::to_string(record.animCoin));
    setText(keyIntField, std::to_string(clefs));
}

void GameInterfaceManager::showResult() {
    // With no winner stored, the match counts as lost.
    const bool lost = prefs().getString("lastWinner", "oppoPlayer") == "oppoPlayer";
    setText(endGameTitle, phrase(lost ? "playerLoses" : "playerWins"));
    setActive(bandeauWin, !lost);
    setActive(bandeauLose, lost);
    if (soundManager* sound = soundManager::Instance.get()) sound->playFXSound(lost ? sound->youLost : sound->youWin);
    // The AI level belongs to solo matches only. A level outside 0 to 2 leaves the label as it is.
    if (multiPlayerGame) return;
    const char* levels[] = {"AI_Easy", "AI_Normal", "AI_Hard"};
    const int level = PersistentManagerScript::get().IA_Level;
    if (level >= 0 && level <= 2) setText(aiLevelText, phrase(levels[level]));
}

// The experience with the upper bound of its rank, or alone above the display's cap. A value
// past its bound (an experience that lies in no rank) is shown alone too, never as "25000/100".
std::string GameInterfaceManager::experienceText(long long value, int bound) const {
    const scoreManager* store = scoreManager::Instance.get();
    // With a bound of 100 and a higher cap, 100 gives "100/100" and 101 gives just "101". Without
    // a store there is no cap to compare with, so the value stands alone.
    const bool withBound = store && value <= store->expMaxDisplay && value <= bound;
    return std::to_string(value) + (withBound ? "/" + std::to_string(bound) : "");
}

const engine::Template& GameInterfaceManager::tileFor(const std::string& cellName, bool secondBoard) const {
    const GamePlateauManager* manager = gameManager.get();
    if (!manager) return BoardTile;
    // The lookup can fail in two ways, by a name that is not listed or by an empty reference in
    // the slot. Both give the plain tile, as a missing manager does.
    const auto* slot = (secondBoard ? manager->cellsListJ2 : manager->cellsListJ1).find(cellName);
    const kwCase* cell = slot ? slot->get() : nullptr;
    if (!cell) return BoardTile;
    if (cell->Attacked) return cell->Occupied ? BoardHit : BoardAttacked;
    return cell->Occupied ? BoardOccupied : BoardTile;
}

void GameInterfaceManager::Plateaux(engine::GameObject& Conteneur) {
    const bool second = Conteneur.name() == "recap2";
    // Centres the grid on the container: with 10 cases half is 9 * 30 / 2 = 135, and the tiles run
    // from -135 to 135.
    const int half = (nbrCases - 1) * kTilePitch / 2;
    for (int i = 0; i < nbrCases; ++i) {
        for (int j = 0; j < nbrCases; ++j) {
            const std::string row = std::to_string(i + 1), column = std::to_string(j + 1);
            // The name has to match the keys of the manager's cell lists: i = 0 and j = 2 give
            // "R1C3" on the first board and "K1Q3" on the second. The first number runs along x
            // and the second along y.
            const std::string name = second ? "K" + row + "Q" + column : "R" + row + "C" + column;
            const engine::Template& tile = tileFor(name, second);
            if (!tile) continue;
            engine::GameObject& copy = tile.instantiate(&Conteneur);
            const engine::Vec2 at{static_cast<float>(kTilePitch * i - half), static_cast<float>(kTilePitch * j - half)};
            copy.transform().setLocalPosition({at.x, at.y, -5});
            if (auto* rect = copy.getComponent<engine::RectTransform>()) rect->anchoredPosition = at;
        }
    }
}

void GameInterfaceManager::revanche() { engine::Engine::current().scenes().loadScene("SoloGame"); }

void GameInterfaceManager::retourMenu() {
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    if (!scenes.hasScene("MainMenu")) {
        spdlog::warn("No home screen to return to");
        return;
    }
    scenes.loadScene("MainMenu");
}

void GameInterfaceManager::showCardsList() {
    if (DialogCartes* cards = DialogCartes::Instance.get()) cards->Show();
}

engine::Task GameInterfaceManager::getScores() {
    co_await engine::wait(1);
    auto count = [this](int amount, const engine::Ref<engine::Text>& label, int step) {
        // Rewarding only counts upwards, so a negative amount goes in as its size with a "-" in
        // front: -12 in steps of 1 shows -1, -2 and so on to -12.
        startCoroutine(Rewarding(std::abs(amount), label, step, amount < 0 ? "-" : "+"));
    };
    auto coinStep = [](int amount) { return amount <= 5 ? 1 : 5; };
    count(xprc, aiExpInt, 1);
    count(ud_xprc, udExpInt, 1);
    count(tune, aiMoneyInt, coinStep(tune));
    count(ud_tune, udMoneyInt, 5);
    co_await engine::wait(1);
    const int totalXP = xprc + ud_xprc;
    const int totalCoins = tune + ud_tune;
    count(totalXP, TotExpInt, 1);
    count(totalCoins, TotMoneyInt, coinStep(totalCoins));
    co_await engine::wait(1);
    // animCoin and animExpr are the fields showBars displayed, so both counts carry on from the
    // figures on screen.
    const PersistentManagerScript& record = PersistentManagerScript::get();
    // The direction follows the sign of each total, so a loss counts down instead of jumping.
    startCoroutine(coinsAnim(std::abs(totalCoins), record.animCoin, totalCoins >= 0));
    startCoroutine(txtColorAdd(tunBarTxt));
    startCoroutine(ExperAnim(std::abs(totalXP), record.animExpr, totalXP >= 0));
}

// textObject and sign are taken by value because the coroutine resumes after the caller's
// arguments, a temporary string among them, are gone.
engine::Task GameInterfaceManager::Rewarding(int amount, engine::Ref<engine::Text> textObject, int numbase,
                                             std::string sign) {
    // The pause shrinks as the amount grows, so with steps of 1 the requested waits add up to 0.05
    // seconds for 10 or for 1000. An amount of 0 takes no step and leaves the label alone; max
    // only keeps the division defined.
    const double pause = 0.05 / std::max(amount, 1);
    for (int i = numbase; i <= amount; i += numbase) {
        setText(textObject, sign + std::to_string(i));
        tick();
        co_await engine::wait(pause);
    }
}

engine::Task GameInterfaceManager::coinsAnim(int amount, int currentCoins, bool ajout) {
    const int dir = ajout ? 1 : -1;
    const long long start = currentCoins;
    // The sum is made in long long, so adding two large ints cannot overflow.
    const long long end = ajout ? start + amount : std::max(0LL, start - amount);
    // From 100 with a gain of 60, shown starts at 101, leaps by 50 and by 5 to 156, then ticks
    // through 157, 158 and 159 to 160. A gain of 0 starts past its end and shows nothing, while a
    // loss shows the starting amount first.
    for (long long shown = ajout ? start + 1 : start; countsteps::within(shown, end, dir); shown += dir) {
        shown = countsteps::leap(shown, end, dir, kCoinLeaps);
        setText(tunBarTxt, std::to_string(shown));
        co_await engine::wait(animDelay);
    }
}

engine::Task GameInterfaceManager::ExperAnim(int amount, int currentExper, bool ajout) {
    scoreManager* store = scoreManager::Instance.get();
    // The rank before the match, as the store recorded it when it credited the match: the stored
    // experience already holds the credit, so it would give the new rank and hide every change.
    const int oldRankCoef = std::clamp(PersistentManagerScript::get().animRankCoef, 0, scoreManager::kRankCount - 1);
    const int oldBound = store ? store->getMaxRank(oldRankCoef) : 0;
    // Experience never reads below 0, so a loss counts down to 0 at most.
    const int dir = ajout ? 1 : -1;
    const long long start = currentExper;
    const long long end = ajout ? start + amount : std::max(0LL, start - amount);
    for (long long shown = ajout ? start + 1 : start; countsteps::within(shown, end, dir); shown += dir) {
        shown = countsteps::leap(shown, end, dir, kExperLeaps);
        setText(expBarTxt, experienceText(shown, oldBound));
        // The bar still has the old rank's range here, so it stops at its edge when the count
        // leaves that rank. finishExperAnim then gives it the new range.
        if (expBar) expBar->setValue(static_cast<float>(shown));
        tick();
        co_await engine::wait(animDelay);
    }
    // Reached even when the count took no step, so the bar, the text and the rank picture still
    // settle on the store's values.
    finishExperAnim(oldRankCoef);
}

void GameInterfaceManager::finishExperAnim(int oldRankCoef) {
    scoreManager* store = scoreManager::Instance.get();
    if (!store) return;
    // This is the rank after the match, to be compared with oldRankCoef from before it.
    const int coef = std::clamp(store->getRankCoef(), 0, scoreManager::kRankCount - 1);
    const int bound = store->getMaxRank(coef);
    const int experience = store->Exper();
    if (expBar) {
        expBar->maxValue = static_cast<float>(std::min(bound, store->expMaxDisplay));
        expBar->minValue = static_cast<float>(store->getMinRank(coef));
        expBar->setValue(static_cast<float>(experience));
    }
    if (rankLevel) rankLevel->sprite = rankLevels[static_cast<std::size_t>(coef)];
    setText(expBarTxt, experienceText(experience, bound));
    const int oldBound = store->getMaxRank(oldRankCoef);
    RankChange* popup = RankChange::Instance.get();
    // The ranks are compared by their upper bounds, not by index, and equal bounds bring up no
    // popup.
    if (oldBound < bound) {
        spdlog::info("rank upgrade");
        if (popup) popup->upRank(oldRankCoef, coef);
    } else if (bound < oldBound) {
        spdlog::info("rank downgrade");
        if (popup) popup->downRank(oldRankCoef, coef);
    }
}

engine::Task GameInterfaceManager::txtColorAdd(engine::Ref<engine::Text> barTxt) {
    for (int k = 1; k <= 9; ++k) {
        // k runs from 1 to 9 and odd steps are white, so the label blinks green four times and
        // ends white. The reference is tested again after each wait, as the label may have gone in
        // between.
        if (barTxt) barTxt->color = k % 2 == 1 ? kWhite : kGreen;
        co_await engine::wait(0.1);
    }
}

// One tick a frame at most: several counts step side by side.
void GameInterfaceManager::tick() {
    // Rewarding and ExperAnim share lastTickFrame_, so the first of them to step in a frame sounds
    // for all.
    const long long frame = engine::Time::frameCount();
    if (frame == lastTickFrame_) return;
    lastTickFrame_ = frame;
    if (soundManager* sound = soundManager::Instance.get()) sound->playFXSound(sound->tick);
}
