#pragma once
// The pieces house advertisements are drawn with: rectangles, pictures, labels and buttons on
// the advertising layer, and the promotions they show.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {

class Button;
class Image;
class Text;

// One promotion of the game: a picture of its art and the phrase under it.
struct HousePromotion {
    std::string sprite;
    std::string phrase;
};

namespace house_ads {

// The advertiser every house advertisement answers with.
inline constexpr const char* kAdvertiser = "house";

// A rectangle anchored between anchorMin and anchorMax of its parent, with no margin.
GameObject& area(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax);
Image& picture(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, const std::string& sprite,
               Color color = Color::white());
Text& label(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, float fontSize);
Button& button(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, const std::string& caption,
               std::function<void()> onClick);

}  // namespace house_ads
}  // namespace engine
