#include "platform/ui/UiRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/ui/ActiveComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DevPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

constexpr Color kPanelButton{60, 60, 60, 220};
constexpr float kMinFontPixels = 1.0f;

// The largest rectangle of the sprite's proportions centred in r.
Rect fitAspect(Rect r, Vec2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    const float aspect = spriteSize.x / spriteSize.y;
    if (r.w / r.h > aspect) {
        const float w = r.h * aspect;
        return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
    }
    const float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

void drawImage(const Image& image, const RectTransform& rt, Renderer& renderer) {
    SpriteDraw d;
    d.sprite = image.sprite.name;
    d.dst = image.preserveAspect ? fitAspect(rt.screenRect(), image.sprite.size) : rt.screenRect();
    d.tint = image.effectiveColor();
    d.fill = image.fillMethod;
    d.fillAmount = image.fillAmount;
    d.fillOrigin = image.fillOrigin;
    d.fillClockwise = image.fillClockwise;
    if (d.tint.a > 0) renderer.drawSprite(d);
}

void drawText(const Text& text, const RectTransform& rt, float canvasScale, Renderer& renderer) {
    TextDraw d;
    d.text = text.text;
    d.box = rt.screenRect();
    d.fontSize = text.fontSize * canvasScale * rt.canvasScale().y;
    d.color = text.effectiveColor();
    d.align = text.alignment;
    d.bold = text.bold;
    if (d.color.a > 0 && d.fontSize >= kMinFontPixels && !d.text.empty()) renderer.drawText(d);
}

void drawNode(const GameObject& node, float canvasScale, Renderer& renderer) {
    if (const auto* rt = node.getComponent<RectTransform>()) {
        for (const auto& c : node.components()) {
            if (!c->alive() || !c->enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(c.get())) drawImage(*image, *rt, renderer);
            if (const auto* text = dynamic_cast<const Text*>(c.get())) drawText(*text, *rt, canvasScale, renderer);
        }
    }
    for (const GameObject* child : node.children())
        if (child->activeSelf() && !child->destroyed() && !child->getComponent<Canvas>())
            drawNode(*child, canvasScale, renderer);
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

}  // namespace

void drawCanvases(SceneManager& scenes, Renderer& renderer) {
    for (const Canvas* canvas : Canvas::drawOrder(scenes)) drawNode(canvas->gameObject(), canvas->scaleFactor(), renderer);
    for (const DevPanel* panel : activeComponents<DevPanel>(scenes)) drawPanel(*panel, renderer);
}

}  // namespace engine
