/*
 * Builds advertisement pieces in layers: area makes a child object with an anchored rectangle,
 * picture and label each put one component on such an area, and button joins a picture, a click
 * listener and a label. Each helper returns a reference to what it made, so the caller can adjust
 * it or keep it.
 */
#include "platform/ads/HouseAdParts.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine::house_ads {

namespace {
const Color kButtonColour{46, 125, 50, 255};
}  // namespace

GameObject& area(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax) {
    auto& o = parent.scene().createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    // With no extra size the rectangle is exactly the span between its anchors. Callers that need
    // a fixed size set sizeDelta again afterwards.
    rt.sizeDelta = {0, 0};
    return o;
}

Image& picture(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, const std::string& sprite,
               Color color) {
    auto& img = area(parent, name, anchorMin, anchorMax).addComponent<Image>();
    if (!sprite.empty()) img.setSprite(sprite);
    img.color = color;
    // Without a sprite the image is a flat coloured rectangle that must fill its area, so the
    // aspect is kept only for real pictures.
    img.preserveAspect = !sprite.empty();
    return img;
}

Text& label(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, float fontSize) {
    auto& t = area(parent, name, anchorMin, anchorMax).addComponent<Text>();
    t.fontSize = fontSize;
    t.color = Color::white();
    return t;
}

Button& button(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, const std::string& caption,
               std::function<void()> onClick) {
    Image& face = picture(parent, name, anchorMin, anchorMax, "", kButtonColour);
    auto& b = face.gameObject().addComponent<Button>();
    b.onClick.addListener(std::move(onClick));
    // The caption is a child of the button's face, so its anchors leave 5 % of the face free at
    // either side.
    Text& text = label(face.gameObject(), name + "Text", {0.05f, 0}, {0.95f, 1}, 34);
    text.text = caption;
    text.bold = true;
    return b;
}

}  // namespace engine::house_ads
