#pragma once
// What the services' own screens are made of, in the look of the game's settings panel: a canvas
// above every scene's in the scene that survives loads, a dimmed backdrop that takes every hit,
// a paper panel with a framed title band that fits the window, and its labels, fields, buttons
// and rows.
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace engine {

class Button;
class Image;
class InputField;
class ScrollRect;
class ServicesScreenKeys;
class Text;

namespace services_screens {

inline constexpr Color kInk{40, 34, 24, 255};
inline constexpr Color kMuted{110, 98, 70, 255};
inline constexpr Color kRefusal{178, 34, 24, 255};
inline constexpr Color kPaper{239, 230, 198, 255};
inline constexpr Color kRow{224, 211, 166, 255};
inline constexpr Color kRowAlternate{232, 221, 182, 255};
inline constexpr Color kHighlight{248, 206, 98, 255};
inline constexpr Color kFrame{74, 70, 40, 255};
inline constexpr float kBandHeight = 120;
inline constexpr float kBorder = 8;  // the frame around the paper

// The phrase in the running engine's language; the phrase name itself where there is none.
std::string phrase(const std::string& name);
std::string phrase(const std::string& name, std::initializer_list<std::string> args);

// An ASCII letter or digit: the services' names allow no others, whatever the locale.
inline bool letterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A rectangle of its parent: anchors, pivot, the pivot's offset from the anchors and the size
// beyond the anchors' span (the parent's rectangle scaled by the anchors, as RectTransform has it).
struct Place {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
};
// Centred on a point of the parent, `position` away from its anchor.
Place at(Vec2 anchor, Vec2 position, Vec2 size);
// The parent's width less `margin` on each side, its top `top` below the parent's top edge.
Place across(float top, float height, float margin);
// The parent's width less `margin` on each side, its bottom `bottom` above the parent's bottom edge.
Place acrossBottom(float bottom, float height, float margin);

GameObject& area(GameObject& parent, const std::string& name, const Place& place);
Image& box(GameObject& parent, const std::string& name, const Place& place, Color color);
Text& label(GameObject& parent, const std::string& name, const Place& place, float fontSize,
            TextAlign align = TextAlign::Center, Color color = kInk);
// A button on one of the game's button sprites, with a white caption.
Button& button(GameObject& parent, const std::string& name, const Place& place, const std::string& sprite,
               const std::string& caption, std::function<void()> onClick);
// A one-line field on a light box, with its placeholder.
InputField& field(GameObject& parent, const std::string& name, const Place& place, const std::string& placeholder);

// A vertical scrolling list in `place`; its content (`name` + "Rows"), anchored at the top, is as
// tall as setListHeight() says.
ScrollRect& list(GameObject& parent, const std::string& name, const Place& place);
void setListHeight(ScrollRect& list, float height);
// Row `index` of a list whose rows are `pitch` apart, `height` high, across the content.
Place listRow(std::size_t index, float pitch, float height);

struct Screen {
    GameObject& root;   // the canvas, hidden until the screen opens
    GameObject& panel;  // the paper, below the title band
    Text& title;
    ServicesScreenKeys& keys;
};
// A screen's canvas, backdrop and panel, in the scene that survives loads. The panel is `width`
// wide and as tall as the window allows between `minHeight` and `maxHeight`; a smaller window
// scales it down whole.
Screen screen(const std::string& name, int sortingOrder, float width, float minHeight, float maxHeight);
// Sets the panel's size limits again (a screen whose content changes from one opening to the next).
void fitPanel(GameObject& root, float width, float minHeight, float maxHeight);
// The cross at the right end of the title band.
Button& closeCross(const Screen& screen, const std::string& name, std::function<void()> onClick);
struct Popup {
    GameObject& object;  // the shade over the whole screen, hidden
    GameObject& panel;   // the paper in the middle
};
// A question asked over a screen: a shade that takes every hit and a small framed panel.
Popup popup(GameObject& root, const std::string& name, Vec2 size);

// A copy runs, since a handler may close the screen, which drops the one held.
template <class Handler, class... Args>
void run(const Handler& handler, const Args&... args) {
    if (const Handler copy = handler) copy(args...);
}

}  // namespace services_screens
}  // namespace engine
