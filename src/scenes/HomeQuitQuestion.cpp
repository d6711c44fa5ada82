#include "scenes/HomeQuitQuestion.h"

#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogAnimations.h"
#include "ui/dialogs/DialogQuit.h"
#include "ui/sound/soundManager.h"

namespace {

// Reference pixels, the size of the battle's quit question.
const kit::Place kMessage{{0.5f, 0.5f}, {0, 50}, {700, 200}};
// The safe answer first: the keyboard's focus lands on it when the question opens.
const kit::Place kNo{{0.5f, 0}, {-150, 90}, {260, 90}};
const kit::Place kYes{{0.5f, 0}, {150, 90}, {260, 90}};
constexpr engine::Vec2 kFrame{800, 420};
const engine::Color kDim{0, 0, 0, 140};
const engine::Color kInk{40, 34, 24, 255};

// Home buttons tick, as the level buttons do.
void tick() { soundManager::play(&soundManager::tick); }

}  // namespace

void addHomeQuitQuestion(engine::GameObject& canvas) {
    // Registered at once, not at the end of the scene's build, so that the builders after this
    // one reach the manager through its Instance.
    auto& home = engine::createGameObject("HomeManager").addComponent<HomeManager>();
    engine::registerNewest(HomeManager::Instance, home);
    const engine::Localization& locale = engine::Engine::current().locale();

    auto& object = kit::fullScreen(canvas, "DialogQuit");
    auto& box = kit::fullScreen(object, "DialogBox");
    box.addComponent<engine::CanvasGroup>();
    box.addComponent<engine::Image>().color = kDim;
    addDialogAnimations(box.addComponent<engine::Animator>());
    auto& frame = kit::image(box, "Frame", {{0.5f, 0.5f}, {0, 0}, kFrame}, "dialog_panel").gameObject();
    kit::label(frame, "Message", kMessage, locale.get("quitApp"), 44, kInk);
    kit::button(frame, "QuitYes", kYes, "button_red", locale.get("yes"), [] {
        tick();
        engine::Engine::current().requestQuit();
    });
    kit::button(frame, "QuitNo", kNo, "button_blue", locale.get("no"), [] {
        tick();
        if (DialogQuit::Instance) DialogQuit::Instance->Close();
    });
    box.setActive(false);

    auto& dialog = object.addComponent<DialogQuit>();
    dialog.DialogBox.reset(&box);
    dialog.animationController = true;
    dialog.ShowAnimation = eShowAnimation::FadeIn;
    dialog.CloseAnimation = eCloseAnimation::FadeOut;
}
