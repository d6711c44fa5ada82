// The panel stands in the middle of a backdrop that covers the window and takes every tap meant
// for the scene underneath; it shrinks with its texts where the window is narrower than it.
#include "scenes/SceneLoaderPanel.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutOnResize.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneKit.h"
#include "ui/SimpleSceneLoad.h"

namespace {

constexpr int kAboveEveryScene = 1000;
constexpr float kEdge = 24;  // reference pixels kept clear at the window's edges
const engine::Vec2 kPanel{960, 460};
constexpr float kHeaderSize = 72, kPercentSize = 44;
const engine::Color kBackdropColour{52, 61, 29, 255};
const engine::Color kHeaderColour{74, 70, 40, 255};
const engine::Color kPercentColour{46, 43, 23, 255};

struct Panel {
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> panel, header, percent, holder, bar, barText;
    engine::Ref<engine::Text> headerText, percentText, barLabel;
};

void put(const engine::Ref<engine::RectTransform>& rt, engine::Vec2 centre, engine::Vec2 size) {
    if (rt) rt->place({0.5f, 0.5f}, centre, size);
}

void layout(const Panel& p) {
    if (!p.canvas) return;
    const engine::Vec2 canvas = p.canvas->size();
    const float s = std::min({1.0f, (canvas.x - 2 * kEdge) / kPanel.x, (canvas.y - 2 * kEdge) / kPanel.y});
    put(p.panel, {0, 0}, kPanel * s);
    // Inside the panel's frame, from its centre: the header above, the bar and its text below.
    put(p.header, {0, 95 * s}, engine::Vec2{800, 120} * s);
    put(p.percent, {0, -70 * s}, engine::Vec2{700, 80} * s);
    put(p.holder, {0, -60 * s}, engine::Vec2{760, 170} * s);
    put(p.bar, {0, 35 * s}, engine::Vec2{720, 64} * s);
    put(p.barText, {0, -45 * s}, engine::Vec2{400, 64} * s);
    if (p.headerText) p.headerText->fontSize = kHeaderSize * s;
    if (p.percentText) p.percentText->fontSize = kPercentSize * s;
    if (p.barLabel) p.barLabel->fontSize = kPercentSize * s;
}

engine::Ref<engine::RectTransform> rectOf(engine::Component& c) {
    return engine::Ref<engine::RectTransform>(c.getComponent<engine::RectTransform>());
}

engine::Slider& addBar(engine::GameObject& holder, SimpleSceneLoad& loader) {
    auto& back = kit::image(holder, "loadingBar", {}, "loading_bar_back");
    auto& fill = kit::image(back.gameObject(), "loadingBarFill", {}, "loading_bar_fill");
    fill.gameObject().getComponent<engine::RectTransform>()->stretch();
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    auto& bar = back.gameObject().addComponent<engine::Slider>();
    bar.interactable = false;
    bar.onValueChanged.addListener([ref = engine::Ref<engine::Image>(&fill)](float value) {
        if (ref) ref->fillAmount = value;
    });
    loader.loadingBar.reset(&bar);
    return bar;
}

void addTexts(engine::GameObject& overlays, SimpleSceneLoad& loader, Panel& p) {
    auto& frame = kit::image(overlays, "loadingPanel", {}, "loading_panel");
    frame.raycastTarget = false;
    p.panel = rectOf(frame);
    auto& header = kit::label(frame.gameObject(), "loadingHeader", {}, "", kHeaderSize, kHeaderColour);
    auto& percent = kit::label(frame.gameObject(), "loadPercentageText", {}, "", kPercentSize, kPercentColour);
    auto& holder = kit::fullScreen(frame.gameObject(), "loadingBarHolder");
    auto& barText = kit::label(holder, "loadingBarText", {}, "", kPercentSize, kPercentColour);
    barText.bold = true;
    p.bar = rectOf(addBar(holder, loader));
    p.header = rectOf(header);
    p.percent = rectOf(percent);
    p.holder = rectOf(*holder.getComponent<engine::RectTransform>());
    p.barText = rectOf(barText);
    p.headerText.reset(&header);
    p.percentText.reset(&percent);
    p.barLabel.reset(&barText);
    loader.loadingHeader.reset(&header);
    loader.loadPercentageText.reset(&percent);
    loader.loadingBarText.reset(&barText);
    loader.loadingBarHolder.reset(&holder);
    loader.textOverlays.reset(&overlays);
}

}  // namespace

SimpleSceneLoad& addSceneLoader() {
    auto& root = kit::canvas("SimpleSceneLoad", kAboveEveryScene);
    root.setTag(SimpleSceneLoad::kTag);
    auto& loader = root.addComponent<SimpleSceneLoad>();
    loader.loadingScreenText = engine::Engine::current().locale().get("loading");
    loader.fontColour = kHeaderColour;
    loader.textFont.bold = true;

    Panel p;
    p.canvas.reset(root.getComponent<engine::Canvas>());
    auto& ui = kit::fullScreen(root, "loadingUI");
    loader.loadingUI.reset(&ui);
    // The backdrop takes the taps, so nothing under the panel is pressed while a scene loads. A
    // plain colour: a picture the size of the window would be rasterised again on every frame.
    auto& backdrop = kit::image(ui, "transitionImage", {}, "", kBackdropColour);
    backdrop.gameObject().getComponent<engine::RectTransform>()->stretch();
    loader.transitionImage.reset(&backdrop);
    addTexts(kit::fullScreen(ui, "textOverlays"), loader, p);
    layout(p);
    root.addComponent<engine::LayoutOnResize>().apply = [p] { layout(p); };
    return loader;
}
