/*
 * Builds the screens' objects in layers: area() makes a placed rectangle, box() and label() add an
 * image or a text to it, and button(), field() and list() are put together from those. screen()
 * and popup() both set their content on a framed paper panel. screen() also hands a sizing
 * function to LayoutOnResize through fitPanel(), so the panel follows the canvas size. Screens and
 * popups are created hidden, and callers fill the returned panel and activate them.
 */
#include "platform/gameservices/ServicesScreenKit.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/gameservices/ServicesScreenKeys.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutOnResize.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace engine::services_screens {

namespace {

constexpr Color kBackdrop{0, 0, 0, 150};
constexpr Color kFieldFace{255, 252, 242, 255};
constexpr float kEdge = 24;  // reference pixels kept clear at the window's edges
constexpr float kTitleSize = 50;
constexpr float kCaptionMargin = 0.08f;  // of a button's width
constexpr float kCaptionBand = 0.2f;     // of its height, above and below the caption
constexpr float kFieldPadding = 24;

RectTransform& rectOf(GameObject& o) { return *o.getComponent<RectTransform>(); }

// The frame's size for the canvas, and the scale that keeps it inside a small window.
void fit(GameObject& frame, const Canvas& canvas, float width, float minHeight, float maxHeight) {
    const Vec2 room = canvas.size();
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined.
    const float height = std::clamp(room.y - 2 * kEdge, minHeight, std::max(minHeight, maxHeight));
    const float scale = std::min({1.0f, (room.x - 2 * kEdge) / width, (room.y - 2 * kEdge) / height});
    rectOf(frame).sizeDelta = {width, height};
    frame.transform().setLocalScale({scale, scale, 1});
}

// The frame colour behind, the paper on top with a border (and the title band's height above).
GameObject& framedPaper(GameObject& parent, const std::string& name, Vec2 size, float top) {
    GameObject& frame = box(parent, name + "Frame", at({0.5f, 0.5f}, {0, 0}, size), kFrame).gameObject();
    GameObject& paper = box(frame, name + "Panel", {}, kPaper).gameObject();
    rectOf(paper).stretch(kBorder, kBorder, kBorder, top);
    return paper;
}

}  // namespace

std::string phrase(const std::string& name) {
    const Localization* locale = Runtime::exists() ? Runtime::current().service<Localization>() : nullptr;
    return locale ? locale->get(name) : name;
}

// Without a Localization service the arguments are dropped and the bare phrase name is returned.
std::string phrase(const std::string& name, std::initializer_list<std::string> args) {
    const Localization* locale = Runtime::exists() ? Runtime::current().service<Localization>() : nullptr;
    return locale ? locale->format(name, args) : name;
}

Place at(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, {0.5f, 0.5f}, position, size}; }

// The anchors span the parent's width, so the size's x is a difference from that width: in a
// parent 1000 wide, a margin of 110 gives -220 and a result 780 wide. Y grows upward, hence the
// negated top.
Place across(float top, float height, float margin) {
    return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * margin, height}};
}

Place acrossBottom(float bottom, float height, float margin) {
    return {{0, 0}, {1, 0}, {0.5f, 0}, {0, bottom}, {-2 * margin, height}};
}

GameObject& area(GameObject& parent, const std::string& name, const Place& place) {
    GameObject& o = parent.scene().createObject(name, &parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = place.anchorMin;
    rt.anchorMax = place.anchorMax;
    rt.pivot = place.pivot;
    rt.anchoredPosition = place.position;
    rt.sizeDelta = place.size;
    return o;
}

Image& box(GameObject& parent, const std::string& name, const Place& place, Color color) {
    auto& image = area(parent, name, place).addComponent<Image>();
    image.color = color;
    return image;
}

Text& label(GameObject& parent, const std::string& name, const Place& place, float fontSize, TextAlign align,
            Color color) {
    auto& t = area(parent, name, place).addComponent<Text>();
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = color;
    return t;
}

// Font size and caption margins come from place.size, which is the button's real size only when
// both anchors coincide, as at() makes them. A 300 by 100 button gets a font size of 42 and a
// caption area of 252 by 60.
Button& button(GameObject& parent, const std::string& name, const Place& place, const std::string& sprite,
               const std::string& caption, std::function<void()> onClick) {
    GameObject& o = area(parent, name, place);
    o.addComponent<Image>().setSprite(sprite);
    auto& b = o.addComponent<Button>();
    b.onClick.addListener(std::move(onClick));
    if (!caption.empty()) {
        Text& text = label(o, name + "Text", {}, place.size.y * 0.42f, TextAlign::Center, Color::white());
        text.text = caption;
        text.bold = true;
        // One line high: a long caption shrinks rather than wrap onto the button's edges.
        const float side = place.size.x * kCaptionMargin, band = place.size.y * kCaptionBand;
        text.rectTransform()->stretch(side, band, side, band);
    }
    return b;
}

// The text and the placeholder get the same padding, so typed text starts where the hint did. The
// underline is no raycast target, so a tap on it reaches the field's face.
InputField& field(GameObject& parent, const std::string& name, const Place& place, const std::string& placeholder) {
    Image& face = box(parent, name, place, kFieldFace);
    auto& input = face.gameObject().addComponent<InputField>();
    Text& text = label(face.gameObject(), name + "Text", {}, 40, TextAlign::Left);
    text.rectTransform()->stretch(kFieldPadding, 0, kFieldPadding, 0);
    Text& hint = label(face.gameObject(), name + "Placeholder", {}, 36, TextAlign::Left, kMuted);
    hint.rectTransform()->stretch(kFieldPadding, 0, kFieldPadding, 0);
    hint.text = placeholder;
    // A line under the text, as the game's forms underline their fields.
    box(face.gameObject(), name + "Line", acrossBottom(0, 4, 0), kFrame).raycastTarget = false;
    input.textComponent.reset(&text);
    input.placeholder.reset(&hint);
    return input;
}

ScrollRect& list(GameObject& parent, const std::string& name, const Place& place) {
    // Clear, yet a target: a drag anywhere on the list scrolls it.
    GameObject& viewport = box(parent, name, place, Color::clear()).gameObject();
    viewport.addComponent<RectMask>();
    auto& scroll = viewport.addComponent<ScrollRect>();
    // The content starts with no height. Rows belong under it, and setListHeight() has to be
    // called once their number is known.
    GameObject& content = area(viewport, name + "Rows", across(0, 0, 0));
    scroll.content.reset(content.getComponent<RectTransform>());
    return scroll;
}

// The content's two anchors share one height, so sizeDelta.y is its full height. The offset is
// reset as well, so calling this on a list already scrolled loses the player's position.
void setListHeight(ScrollRect& scroll, float height) {
    if (RectTransform* content = scroll.content.get()) content->sizeDelta.y = height;
    scroll.setOffset(0);
}

// Row 2 with pitch 130 and height 120 starts 260 below the content's top and ends at 380, leaving
// 10 before row 3.
Place listRow(std::size_t index, float pitch, float height) {
    return across(static_cast<float>(index) * pitch, height, 0);
}

// Needs a running Runtime, unlike phrase(). The returned keys have no handlers yet; the caller
// sets onBack and, where wanted, onReturn.
Screen screen(const std::string& name, int sortingOrder, float width, float minHeight, float maxHeight) {
    Scene& persistent = Runtime::current().scenes().persistentScene();
    GameObject& root = persistent.createObject(name);
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    root.addComponent<RectTransform>();
    auto& keys = root.addComponent<ServicesScreenKeys>();
    // ServicesScreenKeys tests the middle of the window to learn whether this screen is on top, so
    // the backdrop has to fill the canvas and keep taking hits.
    box(root, name + "Backdrop", {}, kBackdrop).rectTransform()->stretch();

    GameObject& paper = framedPaper(root, name, {width, maxHeight}, kBandHeight);
    GameObject& frame = *paper.parent();
    Text& title =
        label(frame, name + "Title", across(0, kBandHeight, 110), kTitleSize, TextAlign::Center, Color::white());
    title.bold = true;
    // Must come before fitPanel(), which returns without doing anything when the watcher is
    // missing. The maxHeight given to the frame above is only a starting size that fitPanel()
    // replaces.
    root.addComponent<LayoutOnResize>();
    fitPanel(root, width, minHeight, maxHeight);
    root.setActive(false);
    return {root, paper, title, keys};
}

// Replaces the earlier limits and applies the new ones at once. The frame is looked up by the
// root's name, so renaming the root after screen() would make this do nothing.
void fitPanel(GameObject& root, float width, float minHeight, float maxHeight) {
    auto* watcher = root.getComponent<LayoutOnResize>();
    GameObject* frame = root.findChild(root.name() + "Frame");
    if (!watcher || !frame) return;
    // Refs are captured rather than references and are tested on each run, so a resize after the
    // frame or canvas is gone does nothing.
    watcher->apply = [frameRef = Ref<GameObject>(frame), canvasRef = Ref<Canvas>(root.getComponent<Canvas>()), width,
                      minHeight, maxHeight] {
        if (frameRef && canvasRef) fit(*frameRef, *canvasRef, width, minHeight, maxHeight);
    };
    watcher->apply();
}

Button& closeCross(const Screen& s, const std::string& name, std::function<void()> onClick) {
    GameObject& frame = *s.panel.parent();
    // The cross is centred 64 in from the right edge and is 92 wide, so it covers 18 to 110 from
    // that edge. The title's margin of 110 in screen() ends just where the cross begins; change
    // them together.
    return button(frame, name, at({1, 1}, {-kBandHeight / 2 - 4, -kBandHeight / 2}, {92, 92}), "icon_close", "",
                  std::move(onClick));
}

// The shade is a child of the screen's root, so a hit on it still counts as the screen's own and
// the back key keeps reaching the screen's onBack while the question is open. The panel has an
// even border with no title band, and its size is fixed: fitPanel() does not touch it.
Popup popup(GameObject& root, const std::string& name, Vec2 size) {
    Image& shade = box(root, name, {}, kBackdrop);
    shade.rectTransform()->stretch();
    GameObject& paper = framedPaper(shade.gameObject(), name, size, kBorder);
    shade.gameObject().setActive(false);
    return {shade.gameObject(), paper};
}

}  // namespace engine::services_screens
