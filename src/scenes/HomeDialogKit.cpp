/*
 * Builds the shell that the home dialogs share and the widgets placed on it. addFrame nests three
 * objects, the dialog's own, the dimming box and the centred panel, and ties them together in a
 * Frame that the builders pass on to closeCross and attach. The outer object stays active and
 * carries the layout watcher, while attach hides only the box beneath it. Titles and button
 * captions are given as phrase names and resolved here, but text takes content that is ready to
 * show. Both button builders wrap the caller's action so that the tick comes first.
 */
#include "scenes/HomeDialogKit.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutOnResize.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/DialogAnimations.h"
#include "ui/sound/soundManager.h"

namespace home_dialogs {

namespace {

const engine::Color kDim{0, 0, 0, 140};
constexpr float kEdge = 24;  // reference pixels kept clear at the window's edges
constexpr float kTitleSize = 52;
constexpr engine::Vec2 kCross{80, 80};

// Shrinks the panel (never grows it) so that it stands inside the window with a margin.
void fit(engine::GameObject& panel, const engine::Canvas& canvas, engine::Vec2 size) {
    const engine::Vec2 room = canvas.size();
    // The smallest of the three ratios wins, so the panel keeps its proportions. A panel of 860 by
    // 500 in a canvas of 800 by 600 gives 752/860 = 0.87 across and 552/500 = 1.10 down, so it is
    // drawn at 0.87.
    const float s = std::min({1.0f, (room.x - 2 * kEdge) / size.x, (room.y - 2 * kEdge) / size.y});
    panel.transform().setLocalScale({s, s, 1});
}

void fitOnResize(const Frame& frame, engine::GameObject& canvas, engine::Vec2 size) {
    // On the dialog's object, which stays active: a hidden panel's own watcher would wait.
    auto& watcher = frame.object.addComponent<engine::LayoutOnResize>();
    // The watcher outlives this call, so it keeps Refs, tested on each run, and its own copy of
    // the size.
    watcher.apply = [panel = engine::Ref<engine::GameObject>(&frame.panel),
                     root = engine::Ref<engine::Canvas>(canvas.getComponent<engine::Canvas>()), size] {
        if (panel && root) fit(*panel, *root, size);
    };
}

}  // namespace

std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

void tick() { soundManager::play(&soundManager::tick); }

Frame addFrame(engine::GameObject& canvas, const std::string& name, engine::Vec2 size, const std::string& title) {
    auto& object = kit::fullScreen(canvas, name);
    auto& box = kit::fullScreen(object, "DialogBox");
    // The home screen may switch off the hits of a group above the dialogs (its whole canvas):
    // the open dialog must still take them.
    box.addComponent<engine::CanvasGroup>().ignoreParentGroups = true;
    box.addComponent<engine::Image>().color = kDim;
    addDialogAnimations(box.addComponent<engine::Animator>());
    auto& panel = kit::image(box, name + "Frame", {{0.5f, 0.5f}, {0, 0}, size}, "dialog_panel").gameObject();
    const Frame frame{object, box, panel};
    // The cross's width plus 40 is kept free on both sides, so the title stays centred: a panel
    // 920 wide leaves 680 for it.
    const float titleWidth = size.x - 2 * (kCross.x + 40);
    text(panel, name + "Title", {{0.5f, 1}, {0, -90}, {titleWidth, 80}}, phrase(title), kTitleSize).bold = true;
    fitOnResize(frame, canvas, size);
    return frame;
}

engine::Text& text(engine::GameObject& parent, const std::string& name, const kit::Place& place,
                   const std::string& content, float size, engine::TextAlign align) {
    return kit::label(parent, name, place, content, size, kInk, align);
}

engine::Button& dialogButton(engine::GameObject& parent, const std::string& name, const kit::Place& place,
                             const std::string& sprite, const std::string& captionPhrase,
                             std::function<void()> onClick) {
    return kit::button(parent, name, place, sprite, phrase(captionPhrase), [act = std::move(onClick)] {
        tick();
        // An empty action is allowed: the button then only ticks.
        if (act) act();
    });
}

engine::Button& closeCross(const Frame& frame, const std::string& name, std::function<void()> close) {
    return kit::button(frame.panel, name, {{1, 1}, {-kCross.x / 2 - 26, -kCross.y / 2 - 26}, kCross}, "dialog_close",
                       "", [act = std::move(close)] {
                           tick();
                           // Called without a test, so `close` must hold a function: calling an
                           // empty std::function throws.
                           act();
                       });
}

}  // namespace home_dialogs
