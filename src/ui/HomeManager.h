#pragma once
// The controller of the menu screens ("MainMenu", "Shop", "Cartes"): the first run, the nickname,
// coins, MP, experience bar and rank badge and their count-ups, the ways into each battle mode,
// the information and rank dialogs, the multiplayer buttons kept in step with the network, and
// the back key for every dialog of the menu screens. Every scene reference is optional: the shop
// and card screens carry one without the mode buttons, the version text or the nickname field.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Task.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class scoreManager;
class internetwificonnect;
class SimpleSceneLoad;
namespace QuillmoorGames {
class DailyRewardManager;
}

class HomeManager : public engine::Component {
public:
    static inline engine::InstanceSlot<HomeManager> Instance;
    // Present once a nickname was applied: its absence marks a new player.
    static constexpr const char* _NEWPL = "nepl";
    static constexpr const char* kNicknameKey = "kWUserNkName";

    engine::Ref<scoreManager> scoreValues;
    engine::Ref<internetwificonnect> connexion;
    engine::Ref<engine::GameObject> boutonsTest;
    bool testActif = false;
    std::string LanguageState;
    // The home screen's controls, switched off as a whole while a dialog is open.
    engine::Ref<engine::CanvasGroup> inputGroup;
    engine::Ref<engine::InputField> InputNickname;
    engine::Ref<engine::Text> nickNameAffiche;
    engine::Ref<QuillmoorGames::DailyRewardManager> tdmi;
    engine::Ref<engine::GameObject> dailyRewardUI;
    // The daily reward range of each rank, shown by the rank dialog.
    std::array<engine::Ref<engine::Text>, 6> rewardTxt{};
    engine::Ref<engine::Text> versionTxt;
    engine::Ref<engine::GameObject> SmScLd;
    // Seconds between two steps of a count-up.
    float animDelay = 0.05f;
    engine::Ref<engine::Slider> expBar;
    // Experience (with "/" and the rank limit), coins and MP shown; each optional.
    engine::Ref<engine::Text> expBarTxt, tunBarTxt, mpBarTxt;
    engine::Ref<engine::Image> rankLevel;
    // The rank badge, by rank coefficient.
    std::array<engine::Sprite, 6> rankLevels{};
    // The settings panel's animator.
    engine::Ref<engine::Animator> configAnim;
    // The local-network and online mode buttons.
    engine::Ref<engine::Button> btML, btMO;
    // Pressed and normal look of a mode button.
    engine::Sprite boutonOn, boutonOFF;
    engine::Ref<engine::GameObject> whatBtIsOn;
    engine::Ref<engine::GameObject> boutonUI;
    bool canPseudoChange = false;
    // The game's page in the application store, opened by the rate button; scene data.
    std::string storePage;

    void awake() override;
    void start() override;
    void update() override;

    void pseudoChange();
    void ApplyNickName();
    void LoadScene(const std::string& scene);
    // Gives the pressed mode button its normal image again.
    void turnOffBt();
    void GotoP1vsAI(engine::GameObject* bouton);
    void GotoP1vsAIScene(int IALevel);
    void GotoP1vsAISceneWcards(int IALevel);
    void GotoLocalP1vsP2(engine::GameObject* bouton);
    void GotoLocalP1vsP2Scene(int HostClient);
    void GotoOnlineP1vsP2(engine::GameObject* bouton);
    void seeRank();
    void GotoShop();
    void GotoCards();
    void UiOnOver(engine::GameObject* bouton);
    void UiOnClick(engine::GameObject* bouton);
    void UiOnExit(engine::GameObject* bouton);
    void UiOnHome(engine::GameObject* bouton);
    void RateAppBtn();
    // 1 experience, 2 coins, 3 MP; other values do nothing.
    void showInfo(int info);
    // Counter animations from the value before a change (`current`) by `amount`.
    void addCoins(int amount, int current);
    void remCoins(int amount, int current);
    void addExper(int amount, int current);
    void remExper(int amount, int current);
    void addMPs(int amount, int current);
    void remMPs(int amount, int current);
    void showConsole();
    void gotoNotif();
    // The back key: closes the open dialog, asks whether to quit, quits, or goes home.
    void escape();
    // The first run's nickname dialog, once the advertising consent is answered.
    void openNicknameAfterConsent();

private:
    void firstRunSound();
    void clearNetworkLeftovers();
    void showBalances();
    void showExperience(int experience);
    void testConnx();
    void pressed(engine::GameObject* bouton);
    bool closeOpenDialogs();
    static void loadAtOnce(const std::string& scene);

    engine::Task coinsAnim(int amount, int current, bool adding);
    engine::Task MpsAnim(int amount, int current, bool adding);
    engine::Task countAnim(engine::Ref<engine::Text> label, int amount, int current, bool adding);
    engine::Task txtColorAdd(engine::Ref<engine::Text> label);
    engine::Task txtColorRem(engine::Ref<engine::Text> label);
    engine::Task flash(engine::Ref<engine::Text> label, engine::Color colour);
    engine::Task ExperAnim(int amount, int current, bool adding);
    void finishExperAnim(int oldCoef, int oldLimit);
    scoreManager* countingStore() const;

    engine::Ref<SimpleSceneLoad> loadScript;
    bool canLoad = true;
};
