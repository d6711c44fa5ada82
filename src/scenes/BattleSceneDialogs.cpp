// The battle dialogs, the tutorial panels and the sound of a battle scene.
#include <functional>
#include <string>

#include "battle/GamePlateauManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/scoreManager.h"
#include "scenes/BattleSceneDialogKit.h"
#include "scenes/BattleSceneParts.h"
#include "scenes/PlayerStoreDefinition.h"
#include "scenes/SceneKit.h"
#include "ui/BattleBackKey.h"
#include "ui/dialogs/DialogAnimations.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogPostion.h"
#include "ui/dialogs/DialogQuitGame.h"
#include "ui/dialogs/DialogRecup.h"
#include "ui/dialogs/DialogRetour.h"
#include "ui/dialogs/DialogWinLose.h"
#include "ui/sound/SoundLibrary.h"
#include "ui/sound/soundManager.h"
#include "ui/tutorial.h"

namespace battle_scene {

namespace {

std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

using dialog_kit::closeOf;
using dialog_kit::kInk;
using dialog_kit::makeDialog;
using dialog_kit::message;
using dialog_kit::okButton;
using dialog_kit::Panel;

// Returns the button that stays in the battle, the one the back key presses.
engine::Button& addQuitDialog(Context& ctx, engine::GameObject& canvas, const SoloGameDefinition::QuitDialog& layout) {
    Panel p{};
    makeDialog<DialogQuitGame>(canvas, "DialogQuitGame", layout.frame, p);
    message(p, layout.message, phrase("quitGame"));
    auto& amount = kit::label(*p.frame, "xpLoseAmount", layout.xpLoseAmount, "0", 48, engine::Color{200, 30, 30, 255});
    amount.bold = true;
    // The figure alone does not say what it counts.
    const kit::Place& figure = layout.xpLoseAmount;
    // Shares the figure's anchor and sits 55 units above it, so moving xpLoseAmount in the layout
    // moves both.
    kit::label(*p.frame, "xpLoseLabel", {figure.anchor, figure.position + engine::Vec2{0, 55}, {700, 36}},
               phrase("quitCostLabel"), 30, kInk);
    // The label starts at "0"; whoever works out the cost writes it through this reference.
    ctx.quitCost.reset(&amount);
    // The action is copied here, so a later change to ctx.confirmQuit does not reach the button.
    okButton(p, "QuitYes", layout.yes, ctx.confirmQuit, "yes", "button_red");
    return okButton(p, "QuitNo", layout.no, closeOf<DialogQuitGame>(), "no", "button_blue");
}

// Built by hand rather than with makeDialog: the cover has no frame, buttons, CanvasGroup or
// Animator, just a message on a nearly opaque backdrop (alpha 230 of 255).
void addRetourCover(engine::GameObject& canvas, const kit::Place& messagePlace) {
    auto& object = kit::fullScreen(canvas, "DialogRetour");
    auto& box = kit::fullScreen(object, "DialogBox");
    box.addComponent<engine::Image>().color = {20, 30, 24, 230};
    kit::label(box, "Message", messagePlace, phrase("backToMenu"), 56);
    box.setActive(false);
    object.addComponent<DialogRetour>().DialogBox.reset(&box);
}

}  // namespace

// Needs ctx.manager, which is dereferenced at once. It should follow addInterface, which sets
// ctx.canvas and boutonRetour: without them the back key is left without its return button and the
// card list's close button, and no error is raised. It sets ctx.dialogs, which addTutorial builds
// on.
void addDialogs(Context& ctx, const SoloGameDefinition::Dialogs& layout) {
    GamePlateauManager& m = *ctx.manager;
    auto& canvas = kit::canvas("DialogCanvas", 10);
    ctx.dialogs.reset(&canvas);
    PlayerStoreDefinition::load().applyTo(engine::createGameObject("scoreManager").addComponent<scoreManager>());

    auto& back = engine::createGameObject("BattleBackKey").addComponent<BattleBackKey>();
    if (m.boutonRetour) back.returnButton.reset(m.boutonRetour->getComponent<engine::Button>());
    // The card list, on the interface's canvas, closes on the back key before anything else.
    if (engine::GameObject* close = ctx.canvas ? ctx.canvas->findDescendant("cardsListClose") : nullptr)
        back.closingButtons.emplace_back(*close->getComponent<engine::Button>());

    // One Panel serves all the dialogs below. Each makeDialog call points it at a new frame, so a
    // message or button must be added before the next dialog is made.
    Panel p{};
    makeDialog<DialogPostion>(canvas, "DialogPostion", layout.DialogPostion.frame, p);
    message(p, layout.DialogPostion.message, phrase("incompleteLayout"));
    back.closingButtons.emplace_back(okButton(p, "PostionOk", layout.DialogPostion.ok, closeOf<DialogPostion>()));

    // This dialog and the next have no button to press, so the back key is given the dialogs
    // themselves, as busy ones, instead of a closing button.
    back.busyDialogs.emplace_back(makeDialog<DialogRecup>(canvas, "DialogRecup", layout.DialogRecup.frame, p));
    message(p, layout.DialogRecup.message, phrase("restoringLayout"));

    back.busyDialogs.emplace_back(
        makeDialog<DialogIAplacing>(canvas, "DialogIAplacing", layout.DialogIAplacing.frame, p));
    // The scene picks the wording by its phrase key, which must be set in ctx before this call.
    message(p, layout.DialogIAplacing.message, phrase(ctx.placingPhrase));

    auto& winLose = makeDialog<DialogWinLose>(canvas, "DialogWinLose", layout.DialogWinLose.frame, p);
    // Replaces the FadeIn that makeDialog has just set; the closing FadeOut stays.
    winLose.ShowAnimation = eShowAnimation::Grow;
    // Left empty here and filled through winLoseText once there is a result; the size of 72 below
    // replaces the 40 that message gives.
    auto& result = message(p, layout.DialogWinLose.message, "");
    result.fontSize = 72;
    result.bold = true;
    winLose.winLoseText.reset(&result);
    back.closingButtons.emplace_back(okButton(p, "WinLoseOk", layout.DialogWinLose.ok, closeOf<DialogWinLose>()));

    // Without a confirmQuit action there is no quit dialog, and ctx.quitCost is left untouched.
    if (ctx.confirmQuit) back.closingButtons.emplace_back(addQuitDialog(ctx, canvas, layout.DialogQuitGame));
    addRetourCover(canvas, layout.DialogRetour);
}

namespace {

// Builds one hidden tutorial page. The index gives both the object's name and its phrase key: 2
// makes "tuto2" with the text "tutorial2", so a new page needs a phrase of that name.
engine::GameObject& tutorialPanel(engine::GameObject& parent, const SoloGameDefinition::Tutorial& layout, int index,
                                  std::function<void()> next, bool last) {
    const std::string n = std::to_string(index);
    auto& panel = kit::image(parent, "tuto" + n, layout.panel, "dialog_panel");
    kit::label(panel.gameObject(), "Text", layout.text, phrase("tutorial" + n), 30, kInk);
    auto closer = [] {
        if (tutorial::Instance) tutorial::Instance->closeTuto();
    };
    // The last page has no Next button, so its next action may be null; its Close button takes the
    // closeAlone place instead.
    if (!last)
        kit::button(panel.gameObject(), "Next", layout.next, "button_green", phrase("next"), clicking(std::move(next)));
    auto& close = kit::button(panel.gameObject(), "Close", last ? layout.closeAlone : layout.close, "button_grey",
                              phrase("close"), clicking(closer));
    // The back key object is made by addDialogs. If there is no instance yet, the page is still
    // built but the back key will not know its Close button.
    if (BattleBackKey::Instance) BattleBackKey::Instance->closingButtons.emplace_back(close);
    panel.gameObject().setActive(false);
    return panel.gameObject();
}

}  // namespace

void addTutorial(Context& ctx, const SoloGameDefinition& definition) {
    auto& canvas = *ctx.dialogs;
    auto& t = engine::createGameObject("tutorial").addComponent<tutorial>();
    auto& container = kit::fullScreen(canvas, "tutoDialogs");
    t.tutoDialogs.reset(&container);
    // Turns a tutorial method into a button action. The instance is looked up on each press, so a
    // press with no tutorial alive does nothing more than click.
    auto call = [](void (tutorial::*op)()) {
        return [op] {
            if (tutorial::Instance) (tutorial::Instance.get()->*op)();
        };
    };
    const SoloGameDefinition::Tutorial& layout = definition.tutorial;
    // Each page's Next shows the page after it: page 1 calls showTuto2, and so on to page 4, which
    // calls showTuto5. A page added at the end must also take over the last flag from page 5.
    t.tuto1.reset(&tutorialPanel(container, layout, 1, call(&tutorial::showTuto2), false));
    t.tuto2.reset(&tutorialPanel(container, layout, 2, call(&tutorial::showTuto3), false));
    t.tuto3.reset(&tutorialPanel(container, layout, 3, call(&tutorial::showTuto4), false));
    t.tuto4.reset(&tutorialPanel(container, layout, 4, call(&tutorial::showTuto5), false));
    t.tuto5.reset(&tutorialPanel(container, layout, 5, nullptr, true));
    // The help button goes on the battle interface's canvas, while the pages themselves are on the
    // dialog canvas.
    auto& helpButton = kit::button(*ctx.canvas, "btHelpTuto", definition.interface.btHelpTuto, "button_blue",
                                   phrase("help"), clicking(call(&tutorial::startTuto)));
    t.btHelpTuto.reset(&helpButton.gameObject());
}

void addSound(Context&) {
    // The defaults are settled before the manager exists and loads its clips.
    soundManager::ensureFirstRunDefaults();
    auto& object = engine::createGameObject("soundManager");
    // Added before soundManager, so the object already has its source when the clips are loaded.
    object.addComponent<engine::AudioSource>();
    object.addComponent<soundManager>().loadDefaultClips();
}

// Wraps a button's action so that the click sound is asked for first and the action runs after it.
// An empty action is allowed and leaves only the sound. The instance owns its copy of the action,
// so the caller's may go away.
std::function<void()> clicking(std::function<void()> onClick) {
    return [action = std::move(onClick)] {
        soundManager::play(&soundManager::buttonClick);
        if (action) action();
    };
}

}  // namespace battle_scene
