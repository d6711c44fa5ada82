#pragma once
// Small builders the scene builders share: canvases, panels, labels, buttons and sprites,
// each an object with the given name and the components it needs.
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace engine {
class Button;
class Image;
class Text;
class SpriteRenderer;
}  // namespace engine

namespace kit {

// Layout of a UI object: where it is anchored in its parent (0..1), its offset and size in
// reference pixels.
struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{100, 100};
};

engine::GameObject& canvas(const std::string& name, int sortingOrder);
// An object with an image; an empty sprite name draws a plain rectangle of the colour.
engine::Image& image(engine::GameObject& parent, const std::string& name, const Place& place, const std::string& sprite,
                     engine::Color color = engine::Color::white());
// An invisible rectangle that covers its whole parent.
engine::GameObject& fullScreen(engine::GameObject& parent, const std::string& name);
engine::Text& label(engine::GameObject& parent, const std::string& name, const Place& place, const std::string& text,
                    float fontSize, engine::Color color = engine::Color::white(),
                    engine::TextAlign align = engine::TextAlign::Center);
// A button with a picture and an optional caption; the handler runs on click.
engine::Button& button(engine::GameObject& parent, const std::string& name, const Place& place,
                       const std::string& sprite, const std::string& caption, std::function<void()> onClick);
// A world sprite at a position.
engine::SpriteRenderer& sprite(const std::string& name, const std::string& spriteName, engine::Vec3 position,
                               int sortingOrder, engine::GameObject* parent = nullptr);

}  // namespace kit
