/*
 * Builds the common scene objects in a fixed way: create the named object, add its components, set
 * their values and return the component, or the object itself for canvases and plain rectangles.
 * The builders rest on one another: image and label start from uiObject, and button puts a click
 * component on an image and a label beneath it. The caller gets a reference and can go on changing
 * the result, as button does with its own caption.
 */
#include "scenes/SceneKit.h"

#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kit {

namespace {
constexpr float kCaptionMargin = 0.1f;  // of the button's width

// Shared start of image and label: the rectangle is added and placed before the caller adds the
// component that draws in it.
engine::GameObject& uiObject(engine::GameObject& parent, const std::string& name, const Place& place) {
    auto& o = engine::createGameObject(name, &parent);
    o.addComponent<engine::RectTransform>().place(place.anchor, place.position, place.size);
    return o;
}
}  // namespace

// Created without a parent, so each canvas is the root of its own tree of UI objects.
engine::GameObject& canvas(const std::string& name, int sortingOrder) {
    auto& o = engine::createGameObject(name);
    o.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    o.addComponent<engine::RectTransform>();
    return o;
}

engine::Image& image(engine::GameObject& parent, const std::string& name, const Place& place, const std::string& sprite,
                     engine::Color color) {
    auto& img = uiObject(parent, name, place).addComponent<engine::Image>();
    if (!sprite.empty()) img.setSprite(sprite);
    img.color = color;
    return img;
}

engine::GameObject& fullScreen(engine::GameObject& parent, const std::string& name) {
    auto& o = engine::createGameObject(name, &parent);
    o.addComponent<engine::RectTransform>().stretch();
    return o;
}

engine::Text& label(engine::GameObject& parent, const std::string& name, const Place& place, const std::string& text,
                    float fontSize, engine::Color color, engine::TextAlign align) {
    auto& t = uiObject(parent, name, place).addComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = align;
    return t;
}

engine::Button& button(engine::GameObject& parent, const std::string& name, const Place& place,
                       const std::string& sprite, const std::string& caption, std::function<void()> onClick) {
    auto& img = image(parent, name, place, sprite);
    auto& b = img.gameObject().addComponent<engine::Button>();
    // An empty handler is not registered, since calling an empty std::function throws. The button
    // is still created, and a listener can be added later.
    if (onClick) b.onClick.addListener(std::move(onClick));
    // Without a caption no text object exists. With one, it is a child named after the button:
    // "Play" gets "PlayText".
    if (!caption.empty()) {
        // The font follows the button's height, so one 100 high gets a size of 42. The size passed
        // here is only a start, as the stretch below replaces the placement.
        auto& t = label(img.gameObject(), name + "Text", {{0.5f, 0.5f}, {0, 0}, place.size}, caption,
                        place.size.y * 0.42f, engine::Color::white());
        t.bold = true;
        // A margin on each side, so that a caption never touches the button's edges.
        const float margin = place.size.x * kCaptionMargin;
        // A button 300 wide keeps 30 clear on each side and leaves 240 for the caption; the full
        // height stays available.
        t.gameObject().getComponent<engine::RectTransform>()->stretch(margin, 0, margin, 0);
    }
    return b;
}

engine::SpriteRenderer& sprite(const std::string& name, const std::string& spriteName, engine::Vec3 position,
                               int sortingOrder, engine::GameObject* parent) {
    auto& o = engine::createGameObject(name, parent);
    o.transform().setPosition(position);
    auto& r = o.addComponent<engine::SpriteRenderer>();
    // An empty name leaves the renderer without a picture, for a caller that sets one later.
    if (!spriteName.empty()) r.setSprite(spriteName);
    r.sortingOrder = sortingOrder;
    return r;
}

}  // namespace kit
