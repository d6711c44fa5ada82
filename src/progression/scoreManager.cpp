/*
 * Keeps the player's coins, experience, MP and keys in the preferences, and mirrors changes to the
 * cloud. The first three are stored twice under different formulas, and read() compares the two
 * forms before giving a value. Changes are staged with write() and reach storage through commit(),
 * so several can share one save; changed() also schedules a cloud save. The animated operations
 * start the home screen's counter and then make the same change as the plain ones.
 */
#include "progression/scoreManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/gameservices/GameServices.h"
#include "platform/locale/Localization.h"
#include "platform/prefs/PreferencesStore.h"
#include "progression/StoreTestPanel.h"
#include "services/GameServicesScript.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogWinLose.h"

namespace {

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }
std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

constexpr const char* kSaveToCloud = "SaveToCloud";
constexpr const char* kBattleUnderWay = "kwHQbEG";
}  // namespace

// The cloud save is invoked by name, so the name has to be bound before the first change schedules
// it.
void scoreManager::awake() {
    engine::registerNewest(Instance, *this);
    bindInvokable(kSaveToCloud, &scoreManager::SaveToCloud);
}

void scoreManager::start() {
    syncTestPanel();
    chargeAbandonedBattle();
}

// ---- forms and reads ----

scoreManager::Forms scoreManager::formsOf(Kind kind) const {
    // Each kind has two preference keys, each with its own multiplier and addend. Changing a key
    // or a number here makes values already stored unreadable or wrong.
    switch (kind) {
    case Kind::Coins: return {"tune", "masar", {magCNum, magCPlu}, {smaCNum, smaCPlu}};
    case Kind::Exper: return {"xprc", "khobr", {magENum, magEPlu}, {smaENum, smaEPlu}};
    case Kind::MP: break;
    }
    return {"mspo", "mohem", {magMNum, magMPlu}, {smaMNum, smaMPlu}};
}

// The smaller cap rules because both forms must hold the same value: if one reached 700 million
// and the other a billion, a value above 700 million would saturate one form only and the pair
// would disagree.
int scoreManager::capOf(const Forms& forms) { return std::min(forms.first.cap(), forms.second.cap()); }
int scoreManager::coinsCap() const { return capOf(formsOf(Kind::Coins)); }
int scoreManager::experCap() const { return capOf(formsOf(Kind::Exper)); }
int scoreManager::mpCap() const { return capOf(formsOf(Kind::MP)); }
int scoreManager::keysCap() const { return keyForm().cap(); }

std::string scoreManager::inttohex(int intv) {
    // Eight digits and the terminator: the cast to unsigned writes a negative number as its 32-bit
    // pattern, so -1 becomes FFFFFFFF.
    char text[9];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(intv));
    return text;
}

// Returns nothing for malformed text, so that callers can tell it from a real zero. The limit of 8
// digits keeps the value within 32 bits; 1A gives 1 * 16 + 10 = 26.
std::optional<std::int64_t> scoreManager::readHex(const std::string& text) {
    if (text.size() > 8) return std::nullopt;
    std::uint32_t bits = 0;
    for (const char ch : text) {
        int digit = -1;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
        if (digit < 0) return std::nullopt;
        bits = bits * 16u + static_cast<std::uint32_t>(digit);
    }
    // Reads the top bit as a sign, which makes this the inverse of inttohex(): FFFFFFFF comes back
    // as -1.
    return static_cast<std::int32_t>(bits);
}

int scoreManager::hextoint(const std::string& hexv) { return static_cast<int>(readHex(hexv).value_or(0)); }

// Returns the balance, never below 0. Coins and experience count as 0 when their two forms
// disagree, while MP takes the smaller of the two: forms holding 40 and 55 read as 40.
int scoreManager::read(Kind kind) {
    const Forms forms = formsOf(kind);
    const std::int64_t first = forms.first.decode(prefs().getInt(forms.firstKey, 0));
    if (kind == Kind::MP) {
        const std::int64_t second = forms.second.decode(prefs().getInt(forms.secondKey, 0));
        return static_cast<int>(std::max<std::int64_t>(0, std::min(first, second)));
    }
    // Text that is not hexadecimal was edited by hand: the pair disagrees.
    const std::optional<std::int64_t> stored = readHex(prefs().getString(forms.secondKey, ""));
    if (!stored || forms.second.decode(static_cast<int>(*stored)) != first) return 0;
    return static_cast<int>(std::max<std::int64_t>(0, first));
}

// The getters read the preferences each time and refresh the cached member as they return it.
int scoreManager::getCurrentCoins() { return currentCoins = read(Kind::Coins); }
int scoreManager::getCurrentExper() { return currentExper = read(Kind::Exper); }
int scoreManager::getCurrentMP() { return currentMP = read(Kind::MP); }

// Keys have a single stored form, so there is nothing to compare; a number below the addend reads
// as 0.
int scoreManager::getCurrentKeys() {
    const std::int64_t keys = keyForm().decode(prefs().getInt("clef", 0));
    return currentKeys = static_cast<int>(std::max<std::int64_t>(0, keys));
}

// ---- changes ----

void scoreManager::write(Kind kind, std::int64_t value) {
    const Forms forms = formsOf(kind);
    // Both forms hold the same value, so both stay below the smaller of their caps.
    const std::int64_t held = std::clamp<std::int64_t>(value, 0, capOf(forms));
    prefs().setInt(forms.firstKey, forms.first.encode(held));
    // MP keeps its second form as an integer and the other kinds as hexadecimal text. read() makes
    // the same distinction, so the two must change together.
    if (kind == Kind::MP)
        prefs().setInt(forms.secondKey, forms.second.encode(held));
    else
        prefs().setString(forms.secondKey, inttohex(forms.second.encode(held)));
}

void scoreManager::writeKeys(std::int64_t value) { prefs().setInt("clef", keyForm().encode(value)); }

// Tells the caller to stop when the amount is negative. Otherwise adding -50 would act as a
// removal that skips the balance check made for coins.
bool scoreManager::refusedNegative(const char* operation, int amount) const {
    if (amount >= 0) return false;
    spdlog::warn("[{}] refused a negative amount: {}", operation, amount);
    return true;
}

bool scoreManager::stageAdd(Kind kind, int amount) {
    // The sum is made in 64 bits, so a balance near the cap plus a large amount is clamped by
    // write() instead of wrapping negative.
    write(kind, std::int64_t{read(kind)} + amount);
    return true;
}

// Coins are all or nothing: a removal larger than the balance returns false. The other kinds stop
// at zero instead, so taking 50 from 20 experience leaves 0 and returns true.
bool scoreManager::stageRemove(Kind kind, int amount) {
    const int balance = read(kind);
    if (kind == Kind::Coins && balance < amount) {
        // Test mode zeroes both stored numbers but still returns false, since the requested amount
        // was not taken.
        if (!testON) return false;
        prefs().setInt("tune", 0);
        prefs().setString("masar", "0");
        return false;
    }
    write(kind, std::int64_t{balance} - amount);
    return true;
}

// Splits a signed change, as a match produces, into the unsigned amounts the two stage functions
// expect: -30 removes 30.
void scoreManager::stageExperChange(int change) {
    if (change < 0)
        stageRemove(Kind::Exper, -change);
    else
        stageAdd(Kind::Exper, change);
}

void scoreManager::commit() { prefs().save(); }

void scoreManager::changed() {
    scheduleCloudSave();
    commit();
}

// Restarts the one-second wait at each change, so a burst makes one upload: changes at 0, 0.4 and
// 0.9 s lead to a single cloud save at 1.9 s.
void scoreManager::scheduleCloudSave() {
    cancelInvoke(kSaveToCloud);
    invoke(kSaveToCloud, 1.0);
}

void scoreManager::AddCoins(int amount) {
    if (refusedNegative("AddCoins", amount)) return;
    stageAdd(Kind::Coins, amount);
    changed();
}

// Saves locally like AddCoins() but schedules no cloud save.
void scoreManager::FirstTimeAddCoins(int amount) {
    if (refusedNegative("FirstTimeAddCoins", amount)) return;
    stageAdd(Kind::Coins, amount);
    commit();
}

void scoreManager::RemoveCoins(int amount) {
    if (refusedNegative("RemoveCoins", amount)) return;
    if (stageRemove(Kind::Coins, amount))
        changed();
    else
        commit();  // the test panel's reset of an overdrawn balance, when it made one
}

void scoreManager::AddExper(int amount) {
    if (refusedNegative("AddExper", amount)) return;
    stageAdd(Kind::Exper, amount);
    changed();
}

void scoreManager::RemoveExper(int amount) {
    if (refusedNegative("RemoveExper", amount)) return;
    stageRemove(Kind::Exper, amount);
    changed();
}

void scoreManager::AddMPs(int amount) {
    if (refusedNegative("AddMPs", amount)) return;
    stageAdd(Kind::MP, amount);
    changed();
}

void scoreManager::RemoveMPs(int amount) {
    spdlog::info("[RemoveMPs] qte: {}", amount);
    if (refusedNegative("RemoveMPs", amount)) return;
    stageRemove(Kind::MP, amount);
    changed();
}

// Key changes are committed locally only; they do not schedule a cloud save by themselves.
void scoreManager::AddKeys(int amount) {
    if (refusedNegative("AddKeys", amount)) return;
    writeKeys(std::int64_t{getCurrentKeys()} + amount);
    commit();
}

void scoreManager::RemoveKeys(int amount) {
    if (refusedNegative("RemoveKeys", amount)) return;
    const int keys = getCurrentKeys();
    // A removal beyond the balance is ignored as a whole: with 7 keys, removing 10 leaves 7.
    if (keys < amount) return;
    writeKeys(keys - amount);
    commit();
}

void scoreManager::ResetKeys() {
    prefs().setInt("clef", 0);
    commit();
}

// ---- animated changes ----

std::optional<scoreManager::Kind> scoreManager::kindOf(const std::string& vtype) {
    if (vtype == "coin") return Kind::Coins;
    if (vtype == "expr") return Kind::Exper;
    if (vtype == "mp") return Kind::MP;
    return std::nullopt;
}

// Needs a live HomeManager, which animAdd() and animRem() check before calling.
void scoreManager::startHomeCounter(Kind kind, int amount, bool adding) {
    HomeManager& home = *HomeManager::Instance;
    const int current = read(kind);
    switch (kind) {
    case Kind::Coins: adding ? home.addCoins(amount, current) : home.remCoins(amount, current); break;
    case Kind::Exper: adding ? home.addExper(amount, current) : home.remExper(amount, current); break;
    case Kind::MP: adding ? home.addMPs(amount, current) : home.remMPs(amount, current); break;
    }
}

void scoreManager::animAdd(int amount, const std::string& vtype) {
    const std::optional<Kind> kind = kindOf(vtype);
    if (!HomeManager::Instance || !kind || refusedNegative("animAdd", amount)) return;
    // The counter has to start before the credit, because it takes the balance read at that moment
    // as its starting value; reading it afterwards would count the amount twice.
    startHomeCounter(*kind, amount, true);
    switch (*kind) {
    case Kind::Coins: AddCoins(amount); break;
    case Kind::Exper: AddExper(amount); break;
    case Kind::MP: AddMPs(amount); break;
    }
}

void scoreManager::animRem(int amount, const std::string& vtype) {
    const std::optional<Kind> kind = kindOf(vtype);
    if (!HomeManager::Instance || !kind || refusedNegative("animRem", amount)) return;
    startHomeCounter(*kind, amount, false);
    switch (*kind) {
    case Kind::Coins: RemoveCoins(amount); break;
    case Kind::Exper: RemoveExper(amount); break;
    case Kind::MP: RemoveMPs(amount); break;
    }
}

// ---- cloud ----

void scoreManager::SaveToCloud() {
    GameServicesScript* services = GameServicesScript::Instance.get();
    // Does nothing until the player is signed in. The change is already in the preferences, so a
    // later cloud save can still carry it.
    if (services && services->isAuthed) services->SaveToCloud();
}

void scoreManager::updateExprToGPG(int amount) {
    const GameServicesScript* services = GameServicesScript::Instance.get();
    if (!services || !services->isAuthed) return;
    const std::string& board = engine::GameServices::current().settings.config.experienceLeaderboard;
    GameServicesScript::AddScoreToLeaderboard(board, amount);
}

// ---- test panel ----

void scoreManager::testIsOn() {
    testON = !testON;
    syncTestPanel();
}

// Creates the panel the first time test mode is on, then only enables or disables it, so switching
// repeatedly adds no second panel.
void scoreManager::syncTestPanel() {
    StoreTestPanel* panel = getComponent<StoreTestPanel>();
    if (!panel && !testON) return;
    if (!panel) {
        panel = &gameObject().addComponent<StoreTestPanel>();
        panel->store.reset(this);
    }
    panel->setEnabled(testON);
}

void scoreManager::testWin(const std::string& gameType) { runTest(true, gameType); }
void scoreManager::testLose(const std::string& gameType) { runTest(false, gameType); }

// Simulates the end of a match: it records the winner, sets the dialog's text, credits the result
// through winLose() and then opens the dialog, which may be absent.
void scoreManager::runTest(bool haveWon, const std::string& gameType) {
    // Clears the battle flag, so the simulated match does not remain marked as under way.
    prefs().setInt(kBattleUnderWay, 0);
    prefs().setString("lastWinner", haveWon ? "Player1" : "oppoPlayer");
    DialogWinLose* dialog = DialogWinLose::Instance.get();
    if (dialog && dialog->winLoseText) dialog->winLoseText->text = phrase(haveWon ? "playerWins" : "playerLoses");
    // Both online and local count as human opponents, any other type as the computer; local is
    // also passed on separately.
    const bool human = gameType == "online" || gameType == "local";
    winLose(haveWon, haveWon ? 6 : 2, human ? "HUM" : "IA", gameType == "local");
    commit();  // the flag and the winner, when the match was credited already
    if (dialog) dialog->Show();
}
