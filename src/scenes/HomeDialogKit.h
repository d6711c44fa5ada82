#pragma once
// What the home dialogs' builders share: the dimmed, framed panel in the style of the quit
// question, fitted to any window, its texts and buttons, and the builder of each dialog group.
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "scenes/SceneKit.h"
#include "ui/dialogs/eCloseAnimation.h"
#include "ui/dialogs/eShowAnimation.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace home_dialogs {

inline const engine::Color kInk{40, 34, 24, 255};
inline const engine::Color kRefusal{178, 34, 24, 255};
// The buttons along the bottom of a panel: two side by side, or one in the middle.
inline const kit::Place kLeftAction{{0.5f, 0.5f}, {-190, -140}, {360, 100}};
inline const kit::Place kRightAction{{0.5f, 0.5f}, {190, -140}, {360, 100}};
inline const kit::Place kMiddleAction{{0.5f, 0.5f}, {0, -140}, {300, 100}};

std::string phrase(const std::string& name);

// The scene's component of type T, or null. The builders run before any component has woken,
// so no Instance is registered yet.
template <class T>
T* findInScene(const engine::GameObject& anyObject) {
    for (engine::Component* c : anyObject.scene().components())
        if (auto* found = dynamic_cast<T*>(c)) return found;
    return nullptr;
}
// Every button of the dialogs ticks, as the home screen's buttons do.
void tick();

// A dialog's object, covering `canvas`; its panel (DialogBox), which dims the window behind and
// takes every hit; and the framed box in the middle, which shrinks with its content to fit a
// window smaller than it.
struct Frame {
    engine::GameObject& object;
    engine::GameObject& box;
    engine::GameObject& panel;
};
Frame addFrame(engine::GameObject& canvas, const std::string& name, engine::Vec2 size, const std::string& title);

// The dialog component on the frame's object, growing in and fading out, hidden.
template <class D>
D& attach(const Frame& frame) {
    auto& dialog = frame.object.addComponent<D>();
    dialog.DialogBox.reset(&frame.box);
    dialog.animationController = true;
    dialog.ShowAnimation = eShowAnimation::Grow;
    dialog.CloseAnimation = eCloseAnimation::FadeOut;
    frame.box.setActive(false);
    return dialog;
}

engine::Text& text(engine::GameObject& parent, const std::string& name, const kit::Place& place,
                   const std::string& content, float size, engine::TextAlign align = engine::TextAlign::Center);
// A captioned button that ticks before it acts.
engine::Button& dialogButton(engine::GameObject& parent, const std::string& name, const kit::Place& place,
                             const std::string& sprite, const std::string& captionPhrase,
                             std::function<void()> onClick);
// Closes the dialog of class D when the scene has one.
template <class D>
void closeDialog() {
    if (D::Instance) D::Instance->Close();
}
// The cross in the panel's top right corner.
engine::Button& closeCross(const Frame& frame, const std::string& name, std::function<void()> close);

// The dialog groups that addHomeDialogs builds.
void addModeDialogs(engine::GameObject& canvas);
void addInfoDialogs(engine::GameObject& canvas);
void addPlayerDialogs(engine::GameObject& canvas);
void addServiceDialogs(engine::GameObject& canvas);

}  // namespace home_dialogs
