#pragma once
// Small builders for UI test scenes: a canvas at the reference resolution and rectangles on it.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace test {

inline engine::GameObject& makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    engine::GameObject& o = engine::createGameObject(name);
    o.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return o;
}

// A rectangle centred at `center` (reference pixels from the parent's bottom-left corner).
inline engine::GameObject& makeRect(engine::GameObject& parent, const std::string& name, engine::Vec2 center,
                                    engine::Vec2 size) {
    engine::GameObject& o = engine::createGameObject(name, &parent);
    o.addComponent<engine::RectTransform>().place({0, 0}, center, size);
    return o;
}

inline engine::Image& makeImage(engine::GameObject& parent, const std::string& name, engine::Vec2 center,
                                engine::Vec2 size) {
    return makeRect(parent, name, center, size).addComponent<engine::Image>();
}

// A button whose clicks count into `clicks`.
inline engine::Button& makeButton(engine::GameObject& parent, const std::string& name, engine::Vec2 center,
                                  engine::Vec2 size, int& clicks) {
    engine::Image& image = makeImage(parent, name, center, size);
    auto& button = image.gameObject().addComponent<engine::Button>();
    button.onClick.addListener([&clicks] { ++clicks; });
    return button;
}

}  // namespace test
