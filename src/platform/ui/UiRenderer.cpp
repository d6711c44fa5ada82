/*
 * Draws each registered canvas by walking its object tree, then the panels over them. Registration
 * stores plain pointers, so a canvas or panel has to be removed before it is destroyed. Every draw
 * sorts fresh copies of the two lists, and drawNode carries the canvas scale and the clip left by
 * the masks above down the tree.
 */
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <optional>

#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DevPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

constexpr Color kPanelButton{60, 60, 60, 220};
constexpr float kMinFontPixels = 1.0f;

// The largest rectangle of the sprite's proportions centred in r.
Rect fitAspect(Rect r, Vec2 spriteSize) {
    // An empty sprite or rectangle has no usable proportions and would divide by zero below, so r
    // comes back unchanged.
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    const float aspect = spriteSize.x / spriteSize.y;
    // A square sprite in a 200 by 100 rectangle: 2 > 1, so the width becomes 100 and x moves right
    // by 50. In a 100 by 200 one the height shrinks instead.
    if (r.w / r.h > aspect) {
        const float w = r.h * aspect;
        return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
    }
    const float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

void drawImage(const Image& image, const RectTransform& rt, Renderer& renderer) {
    SpriteDraw d;
    d.sprite = SpriteLibrary::drawnId(image.sprite);
    d.dst = image.preserveAspect ? fitAspect(rt.screenRect(), image.sprite.size) : rt.screenRect();
    d.tint = image.effectiveColor();
    d.fill = image.fillMethod;
    d.fillAmount = image.fillAmount;
    d.fillOrigin = image.fillOrigin;
    d.fillClockwise = image.fillClockwise;
    // An image turns with its own z rotation, about its centre; its rectangle does not.
    d.rotationDegrees = -rt.transform().localEulerAngles().z;
    if (d.tint.a > 0) renderer.drawSprite(d);
}

void drawText(const Text& text, const RectTransform& rt, float canvasScale, Renderer& renderer) {
    TextDraw d;
    d.box = TextLayout::visibleBox(rt.screenRect(), renderer.outputSize());
    d.color = text.effectiveColor();
    // Returning before the fit spares invisible and empty labels the layout work.
    if (d.color.a == 0 || text.text.empty()) return;
    const FittedText& fitted =
        text.fitted(renderer.textMetrics(), {d.box.w, d.box.h}, canvasScale * rt.canvasScale().y);
    d.text = fitted.lines;
    d.fontSize = static_cast<float>(fitted.pixelSize);
    d.align = text.alignment;
    d.bold = text.bold;
    if (d.fontSize >= kMinFontPixels) renderer.drawText(d);
}

// `clip` is the area a mask above leaves; what lies wholly outside it is not drawn at all.
void drawNode(const GameObject& node, float canvasScale, Renderer& renderer, const std::optional<Rect>& clip) {
    // The clip test skips only this node's own drawing. Its children are still visited below, as
    // they may reach beyond their parent's rectangle.
    if (const auto* rt = node.getComponent<RectTransform>(); rt && (!clip || overlaps(*clip, rt->screenRect()))) {
        for (const auto& c : node.components()) {
            if (!c->alive() || !c->enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(c.get())) drawImage(*image, *rt, renderer);
            if (const auto* text = dynamic_cast<const Text*>(c.get())) drawText(*text, *rt, canvasScale, renderer);
        }
    }
    const RectMask* mask = RectMask::of(node);
    const std::optional<Rect> below = mask ? std::optional<Rect>(mask->clip(clip)) : clip;
    // The mask's clip holds for the children only: the node itself was drawn above under the
    // inherited clip, which is put back after the loop so that later siblings are not cut by this
    // mask.
    if (mask) renderer.setClip(below);
    for (const GameObject* child : node.children())
        if (child->activeSelf() && !child->destroyed() && !child->getComponent<Canvas>())
            drawNode(*child, canvasScale, renderer, below);
    if (mask) renderer.setClip(clip);
}

void drawPanel(const DevPanel& panel, Renderer& renderer) {
    for (const auto& item : panel.items()) {
        SpriteDraw back;
        back.dst = item.rect;
        back.tint = kPanelButton;
        renderer.drawSprite(back);
        TextDraw label;
        label.text = item.label;
        label.box = item.rect;
        label.fontSize = item.fontSize;
        label.color = Color::white();
        renderer.drawText(label);
    }
}

// Creation order with the persistent scene's elements first, as the scenes list them.
template <class T>
bool createdBefore(const T* a, const T* b, const Scene& persistent) {
    // The stamps decide only between two elements on the same side, so a persistent one created
    // late still comes first.
    const bool aFirst = &a->gameObject().scene() == &persistent, bFirst = &b->gameObject().scene() == &persistent;
    if (aFirst != bFirst) return aFirst;
    return a->creationStamp() < b->creationStamp();
}

template <class T>
void addOnce(std::vector<T*>& list, T& item) {
    // Adding an item that is already listed changes nothing, so it is drawn once a frame however
    // often it registers.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

}  // namespace

UiRenderer* UiRenderer::current() {
    // Runtime::current() is reached only once a runtime is known to exist.
    RenderSystem* render = Runtime::exists() ? Runtime::current().service<RenderSystem>() : nullptr;
    return render ? render->findPass<UiRenderer>() : nullptr;
}

void UiRenderer::addCanvas(Canvas& canvas) { addOnce(canvases_, canvas); }
// Removing a canvas that is not listed does nothing, so the call may be repeated.
void UiRenderer::removeCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }
void UiRenderer::addPanel(DevPanel& panel) { addOnce(panels_, panel); }
void UiRenderer::removePanel(DevPanel& panel) { std::erase(panels_, &panel); }

const std::vector<Canvas*>& UiRenderer::canvasesInDrawOrder(SceneManager& scenes) {
    const Scene& persistent = scenes.persistentScene();
    // The order is rebuilt on each call because sortingOrder is a plain value that may change at
    // any time without notice here. Sorting a copy leaves the registration list as it was, and
    // assign reuses the buffer's storage.
    canvasOrder_.assign(canvases_.begin(), canvases_.end());
    std::sort(canvasOrder_.begin(), canvasOrder_.end(), [&persistent](const Canvas* a, const Canvas* b) {
        // Equal sorting orders fall through to the creation order, as std::sort alone does not
        // keep equal elements in place.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return createdBefore(a, b, persistent);
    });
    return canvasOrder_;
}

const std::vector<DevPanel*>& UiRenderer::panelsInDrawOrder(SceneManager& scenes) {
    const Scene& persistent = scenes.persistentScene();
    panelOrder_.assign(panels_.begin(), panels_.end());
    std::sort(panelOrder_.begin(), panelOrder_.end(),
              [&persistent](const DevPanel* a, const DevPanel* b) { return createdBefore(a, b, persistent); });
    return panelOrder_;
}

void UiRenderer::draw(SceneManager& scenes, Renderer& renderer) {
    for (const Canvas* canvas : canvasesInDrawOrder(scenes))
        drawNode(canvas->gameObject(), canvas->scaleFactor(), renderer, std::nullopt);
    // Panels come after the last canvas, so no sortingOrder can lift a canvas above them.
    for (const DevPanel* panel : panelsInDrawOrder(scenes)) drawPanel(*panel, renderer);
}

}  // namespace engine
