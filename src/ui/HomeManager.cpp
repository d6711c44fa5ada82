/*
 * Runs the menu screen: start() brings stored settings, balances and labels up to date and starts
 * a repeating connection test, update() turns keys into actions, and the button handlers open a
 * dialog, load a scene or note the next battle's settings in PersistentManagerScript. The _NEWPL
 * preference ties the first run together: as long as ApplyNickName() has not written it, start()
 * treats the player as new for sound defaults and starting coins. Mode buttons go through
 * pressed(), which remembers the button so that turnOffBt() can restore its image.
 */
#include "ui/HomeManager.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <string>

#include "network/internetwificonnect.h"
#include "platform/backend/Backend.h"
#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OpenUrl.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferencesStore.h"
#include "progression/NicknameRules.h"
#include "progression/scoreManager.h"
#include "records/PersistentManagerScript.h"
#include "services/DailyRewardManager.h"
#include "ui/AppVersion.h"
#include "ui/SimpleSceneLoad.h"
#include "ui/dialogs/DialogAddMp.h"
#include "ui/dialogs/DialogIA.h"
#include "ui/dialogs/DialogLocalMulti.h"
#include "ui/dialogs/DialogPseudo.h"
#include "ui/dialogs/DialogRanks.h"
#include "ui/sound/musicManager.h"
#include "ui/sound/soundManager.h"

namespace {

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }

constexpr int kFirstRunCoins = 50;
constexpr int kOnlineEntryMp = 2;
constexpr double kFirstConnectionTest = 0.5, kConnectionTestPeriod = 2;
constexpr float kHoverScale = 1.2f;

void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void setScale(engine::GameObject* bouton, float scale) {
    if (bouton) bouton->transform().setLocalScale({scale, scale, 1});
}

// A missing object and an object without an Image are both passed over, so callers need not test
// either.
void setSprite(engine::GameObject* object, const engine::Sprite& sprite) {
    if (auto* image = object ? object->getComponent<engine::Image>() : nullptr) image->sprite = sprite;
}

// "KW-" and the local time as seconds, minutes, hours, day, month and year, two digits each.
std::string defaultNickname() {
    const engine::DateTime now = engine::Time::now();
    // Twelve digits and the terminator take 13 of the 16 bytes. At 14:05:09 on 3 July 2024 the
    // stamp is "090514030724".
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d%02d", now.second(), now.minute(), now.hour(), now.day(),
                  now.month(), now.year() % 100);
    return std::string("KW-") + stamp;
}

}  // namespace

void HomeManager::awake() {
    engine::registerNewest(Instance, *this);
    // start() schedules testConnx by this same string, so the binding has to exist before then and
    // both spellings must agree.
    bindInvokable("testConnx", &HomeManager::testConnx);
}

void HomeManager::start() {
    const bool newPlayer = !prefs().hasKey(_NEWPL);
    if (newPlayer) firstRunSound();
    engine::Engine::current().backend().allowScreenSleep(true);
    clearNetworkLeftovers();
    PersistentManagerScript& record = PersistentManagerScript::get();
    record.isRunning = false;
    record.isRevenge = false;
    if (versionTxt) versionTxt->text = std::string("v ") + applicationVersion();
    // Without this object or its component loadScript stays empty, and LoadScene() falls back to
    // the static loader.
    if (SmScLd) {
        SmScLd->setActive(true);
        loadScript = SmScLd->getComponent<SimpleSceneLoad>();
    }
    showBalances();
    // The rank dialog's reward tables, wherever the rewards' builder put their clock.
    if (!tdmi) tdmi = QuillmoorGames::DailyRewardManager::Instance;
    invokeRepeating("testConnx", kFirstConnectionTest, kConnectionTestPeriod);
    if (nickNameAffiche && prefs().hasKey(kNicknameKey)) {
        const std::string name = prefs().getString(kNicknameKey, "");
        nickNameAffiche->text = name;
        // Prefilled so that confirming the field untouched submits the current name; an empty
        // field would make ApplyNickName() generate one.
        if (InputNickname) InputNickname->setText(name);
    }
    if (testActif && boutonsTest) boutonsTest->setActive(true);
}

// Only the settings the player has not chosen yet: a first run that ended before a nickname
// was applied must not switch back on the music the player switched off meanwhile.
void HomeManager::firstRunSound() {
    engine::PreferencesStore& store = prefs();
    // Each key is tested on its own, so one setting already chosen doesn't keep the others from
    // getting their defaults.
    if (!store.hasKey("mainMusic")) {
        store.setInt("mainMusic", 1);
        if (musicManager::Instance) musicManager::Instance->MainPlayMusic();
    }
    if (!store.hasKey("mainSFx")) {
        store.setInt("mainSFx", 1);
        if (soundManager::Instance) soundManager::Instance->MainPlaySFx();
    }
    if (!store.hasKey("setsound")) store.setString("setsound", "on");
}

// The local-network objects survive scene loads; back home they have nothing left to do.
void HomeManager::clearNetworkLeftovers() {
    for (const char* name : {"ClientBroadcaster", "Network Manager custom"})
        if (engine::GameObject* leftover = engine::GameObject::find(name)) engine::destroyImmediate(*leftover);
}

void HomeManager::showBalances() {
    scoreManager* store = scoreValues.get();
    if (!store) return;
    const int experience = store->Exper();
    int coins = store->Coins();
    const int mps = store->Mpoints();
    // The balance is tested as well as the key: a player who comes back still unnamed but with the
    // 50 coins isn't given them again. The local copy is raised too, so the label below shows 50
    // without reading the store a second time.
    if (!prefs().hasKey(_NEWPL) && coins <= 0) {
        coins = kFirstRunCoins;
        store->FirstTimeAddCoins(kFirstRunCoins);
    }
    setText(mpBarTxt, std::to_string(mps));
    showExperience(experience);
    setText(tunBarTxt, std::to_string(coins));
}

// Needs scoreValues to be set, since it is dereferenced untested; showBalances() returns early
// without it.
void HomeManager::showExperience(int experience) {
    scoreManager& store = *scoreValues;
    const int coef = store.getRankCoef();
    const int limit = store.getMaxRank(coef);
    if (expBar) {
        // The bar ends at the rank's limit or at expMaxDisplay, whichever is lower: with a limit
        // of 500 and expMaxDisplay at 400 it ends at 400. The range is set before the value so
        // that the value is placed within the current rank's bounds.
        expBar->maxValue = static_cast<float>(std::min(limit, store.expMaxDisplay));
        expBar->minValue = static_cast<float>(store.getMinRank(coef));
        expBar->setValue(static_cast<float>(experience));
    }
    // The coefficient is used as an index unchecked, so getRankCoef() must stay within 0 to 5, the
    // size of rankLevels.
    if (rankLevel) rankLevel->sprite = rankLevels[static_cast<std::size_t>(coef)];
    // With a limit of 200, experience 120 reads "120/200"; once experience exceeds expMaxDisplay
    // the limit is dropped and the number stands alone.
    const bool beyondDisplay = experience > store.expMaxDisplay;
    setText(expBarTxt, std::to_string(experience) + (beyondDisplay ? "" : "/" + std::to_string(limit)));
}

void HomeManager::update() {
    if (engine::Input::getKeyDown(engine::Key::Back)) escape();
    // Return counts only while the field has focus and holds text, so this route can't ask for a
    // generated name by way of an empty field.
    if (InputNickname && InputNickname->isFocused() && !InputNickname->text().empty() &&
        engine::Input::getKey(engine::Key::Return))
        ApplyNickName();
    if (engine::Input::getKeyDown(engine::Key::Space) && boutonsTest)
        boutonsTest->setActive(!boutonsTest->activeSelf());
}

void HomeManager::testConnx() {
    if (!connexion) return;
    connexion->checkForConnection();
    if (!btML) return;
    const int state = connexion->iConnectState;
    // Any state other than these three leaves the buttons as the last test set them.
    if (state != internetwificonnect::kNone && state != internetwificonnect::kMobileData &&
        state != internetwificonnect::kLocalNetwork)
        return;
    // Local play needs the local network, while online play accepts mobile data too: on mobile
    // data btML is off and btMO on, on a local network both are on, and with no connection both
    // are off.
    btML->interactable = state == internetwificonnect::kLocalNetwork;
    if (btMO) btMO->interactable = state != internetwificonnect::kNone;
}

// ---- nickname ----

void HomeManager::pseudoChange() {
    // The flag starts out false, so a request made before openNicknameAfterConsent() has run does
    // nothing.
    if (!canPseudoChange) return;
    if (DialogPseudo::Instance) DialogPseudo::Instance->Show();
    if (InputNickname) InputNickname->activate();
}

void HomeManager::openNicknameAfterConsent() {
    // Set before the call, because pseudoChange() returns at once while it is false.
    canPseudoChange = true;
    pseudoChange();
}

void HomeManager::ApplyNickName() {
    // The generated name stands unless the field yields a better one: it is kept when the field is
    // empty or when an accepted check returns an empty name. A refused name ends the method with
    // the reason in the dialog, which stays open, and nothing stored.
    std::string name = defaultNickname();
    if (InputNickname && !InputNickname->text().empty()) {
        const NicknameCheck check = checkNickname(InputNickname->text());
        if (!check.accepted) {
            if (DialogPseudo::Instance) DialogPseudo::Instance->refuse(check.reasonKey);
            return;
        }
        if (!check.name.empty()) name = check.name;
    }
    prefs().setString(kNicknameKey, name);
    // This class tests only whether the key exists, never its value; writing it ends the first-run
    // treatment.
    prefs().setInt(_NEWPL, engine::Random::range(15, 1351));
    // A failed save isn't fatal: the label and the dialog go on as usual with the name already set
    // in the preferences.
    if (!prefs().save()) spdlog::error("The nickname couldn't be written to disk; it is kept for this run");
    setText(nickNameAffiche, name);
    if (DialogPseudo::Instance) DialogPseudo::Instance->Close();
}

// ---- ways out of the screen ----

void HomeManager::LoadScene(const std::string& scene) {
    if (canLoad && loadScript)
        loadScript->LoadLevel(scene);
    else
        SimpleSceneLoad::loadThroughLoader(scene);
}

// Switches directly, without the loader that LoadScene() uses. An unknown scene name is logged and
// the player stays where he is.
void HomeManager::loadAtOnce(const std::string& scene) {
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    if (!scenes.hasScene(scene)) {
        spdlog::error("HomeManager: scene '{}' does not exist; staying in '{}'", scene, scenes.activeSceneName());
        return;
    }
    scenes.loadScene(scene);
}

void HomeManager::GotoShop() { loadAtOnce("Shop"); }
void HomeManager::GotoCards() { loadAtOnce("Cartes"); }
void HomeManager::gotoNotif() { loadAtOnce("DemoScene"); }

void HomeManager::RateAppBtn() {
    if (storePage.empty()) {
        spdlog::warn("HomeManager: no store page is configured for the rate button");
        return;
    }
    engine::openUrl(storePage);
}

// ---- modes ----

void HomeManager::pressed(engine::GameObject* bouton) {
    // Only one button is remembered, so turnOffBt() has to run before another is pressed, or the
    // first keeps its pressed image.
    whatBtIsOn.reset(bouton);
    setSprite(bouton, boutonOn);
}

void HomeManager::turnOffBt() {
    if (whatBtIsOn) setSprite(whatBtIsOn.get(), boutonOFF);
}

void HomeManager::GotoP1vsAI(engine::GameObject* bouton) {
    pressed(bouton);
    if (DialogIA::Instance) DialogIA::Instance->Show();
}

// Loads nothing, despite its name: it only records the level and the mode without cards for the
// battle to come.
void HomeManager::GotoP1vsAIScene(int IALevel) {
    PersistentManagerScript& record = PersistentManagerScript::get();
    record.IA_Level = IALevel;
    record.playWithCards = false;
}

void HomeManager::GotoP1vsAISceneWcards(int IALevel) {
    PersistentManagerScript& record = PersistentManagerScript::get();
    record.IA_Level = IALevel;
    record.playWithCards = true;
}

void HomeManager::GotoLocalP1vsP2(engine::GameObject* bouton) {
    pressed(bouton);
    if (DialogLocalMulti::Instance) DialogLocalMulti::Instance->Show();
}

void HomeManager::GotoLocalP1vsP2Scene(int HostClient) {
    PersistentManagerScript& record = PersistentManagerScript::get();
    record.playWithCards = true;
    // 1 means this player hosts; any other value means he joins.
    record.startGameAsHost = HostClient == 1;
}

void HomeManager::GotoOnlineP1vsP2(engine::GameObject* bouton) {
    pressed(bouton);
    PersistentManagerScript::get().playWithCards = true;
    // Entry is checked here but nothing is deducted: 2 MP lead to "prematch", while 1 MP or a
    // missing store leads to the dialog.
    if (scoreValues && scoreValues->Mpoints() >= kOnlineEntryMp)
        LoadScene("prematch");
    else if (DialogAddMp::Instance)
        DialogAddMp::Instance->Show();
}

// ---- buttons ----

void HomeManager::UiOnOver(engine::GameObject* bouton) { setScale(bouton, kHoverScale); }
void HomeManager::UiOnExit(engine::GameObject* bouton) { setScale(bouton, 1); }
void HomeManager::UiOnHome(engine::GameObject* bouton) { setScale(bouton, 1); }

void HomeManager::UiOnClick(engine::GameObject* bouton) {
    setScale(bouton, kHoverScale);
    soundManager::play(&soundManager::tick);
    if (!bouton) return;
    const std::string& name = bouton->name();
    // Actions are chosen by the object's name in the scene, so renaming a button there disconnects
    // it; an unmatched name still gets the scaling and the tick.
    if (name == "BoutonCartes") {
        GotoCards();
    } else if (name == "BoutonShop") {
        GotoShop();
    } else if (name == "BoutonRateUs") {
        RateAppBtn();
    } else if (name == "BoutonsDeControleSon") {
        if (musicManager::Instance) musicManager::Instance->MuteMusic();
        if (soundManager::Instance) soundManager::Instance->MuteSFx();
    } else if (name == "BoutonsDeConfig") {
        if (configAnim) configAnim->play("ConfigOpen", 0, 0.25f);
    } else if (name == "BoutonsDeControleHome") {
        loadAtOnce("MainMenu");
    }
}

void HomeManager::showConsole() {}

void HomeManager::seeRank() {
    // The index is the rank passed to GetMinMaxReward(), so the labels must be in rank order. They
    // are filled before the dialog opens, and a range of 10 to 20 reads "10 - 20".
    for (std::size_t k = 0; k < rewardTxt.size(); ++k) {
        if (!rewardTxt[k] || !tdmi) continue;
        const auto [low, high] = tdmi->GetMinMaxReward(static_cast<int>(k));
        rewardTxt[k]->text = std::to_string(low) + " - " + std::to_string(high);
    }
    if (DialogRanks::Instance) DialogRanks::Instance->Show();
}
