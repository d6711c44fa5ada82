/*
 * Builds a battle dialog out of engine objects and gives its buttons their actions. makeDialog
 * lays out the dimmed box and frame through makePanel, adds the dialog component D and points it
 * at the box; message and okButton then put content into the frame. The Panel that makeDialog
 * fills in links these steps, so it has to run first. A close action from closeOf finds its dialog
 * through D::Instance at the moment of the press.
 */
#pragma once
// The shape every battle dialog shares: a dimmed full-screen blocker holding a framed box,
// hidden at the start, with a message and buttons inside the frame.
#include <functional>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/BattleSceneParts.h"
#include "scenes/SceneKit.h"
#include "ui/dialogs/DialogAnimations.h"
#include "ui/dialogs/eCloseAnimation.h"
#include "ui/dialogs/eShowAnimation.h"

namespace battle_scene::dialog_kit {

inline const engine::Color kDim{0, 0, 0, 140};
inline const engine::Color kInk{40, 34, 24, 255};

struct Panel {
    engine::GameObject* box;    // the DialogBox
    engine::GameObject* frame;  // where the content goes
};

inline Panel makePanel(engine::GameObject& dialogObject, engine::Vec2 size) {
    auto& box = kit::fullScreen(dialogObject, "DialogBox");
    box.addComponent<engine::CanvasGroup>();
    box.addComponent<engine::Image>().color = kDim;
    addDialogAnimations(box.addComponent<engine::Animator>());
    auto& frame = kit::image(box, "Frame", {{0.5f, 0.5f}, {0, 0}, size}, "dialog_panel");
    // Only the box is hidden; the object that carries the dialog component is left active.
    box.setActive(false);
    return {&box, &frame.gameObject()};
}

// Overwrites panel, so a caller may reuse one Panel for several dialogs if it fills each before
// making the next.
template <class D>
D& makeDialog(engine::GameObject& canvas, const std::string& name, engine::Vec2 size, Panel& panel) {
    auto& object = kit::fullScreen(canvas, name);
    panel = makePanel(object, size);
    auto& dialog = object.addComponent<D>();
    dialog.DialogBox.reset(panel.box);
    dialog.animationController = true;
    dialog.ShowAnimation = eShowAnimation::FadeIn;
    dialog.CloseAnimation = eCloseAnimation::FadeOut;
    return dialog;
}

inline engine::Text& message(const Panel& p, const kit::Place& place, const std::string& text) {
    return kit::label(*p.frame, "Message", place, text, 40, kInk);
}

inline engine::Button& okButton(const Panel& p, const std::string& name, const kit::Place& place,
                                std::function<void()> onClick, const std::string& caption = "ok",
                                const std::string& sprite = "button_green") {
    // caption is a key for the locale, not the text shown.
    return kit::button(*p.frame, name, place, sprite, engine::Engine::current().locale().get(caption),
                       clicking(std::move(onClick)));
}

template <class D>
std::function<void()> closeOf() {
    return [] {
        if (D::Instance) D::Instance->Close();
    };
}

}  // namespace battle_scene::dialog_kit
