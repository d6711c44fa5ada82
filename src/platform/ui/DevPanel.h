#pragma once
// An immediate-mode panel of buttons for developer test panels. Each frame the panel calls
// onGui(gui); gui.button("label") lays a button out (in a column inside `area`, or at a given
// rectangle) and returns true in the frame it was clicked. Drawn above every canvas and hit
// like UI, on its buttons only.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/PointerHandlers.h"
#include "platform/render/CreationStamp.h"

namespace engine {

class UiRenderer;

class DevPanel : public Component, public IPointerClickHandler {
public:
    struct Item {
        std::string label;
        Rect rect;  // screen pixels, origin top-left
        float fontSize;
    };

    class Gui {
    public:
        float fontSize = 24;  // pixels, for the buttons laid out next
        // The next slot of the column; a full column continues to the right.
        bool button(const std::string& label);
        bool button(Rect screenRect, const std::string& label);

    private:
        friend class DevPanel;
        explicit Gui(DevPanel& panel) : panel_(panel) {}
        DevPanel& panel_;
        Vec2 cursor_{0, 0};
    };

    Rect area{20, 20, 320, 1000};  // screen pixels, origin top-left
    float buttonHeight = 56;
    float spacing = 8;

    virtual void onGui(Gui& gui) = 0;

    void update() final;
    // An enabled panel is drawn and hit by its engine's UI renderer.
    void onEnable() override;
    void onDisable() override;
    std::uint64_t creationStamp() const { return stamp_.value(); }
    void onPointerClick(PointerEventData& data) override;

    // The buttons laid out in the last frame.
    const std::vector<Item>& items() const { return items_; }
    bool hitTest(Vec2 screen) const;

private:
    struct Click {
        Vec2 press;
        Vec2 release;
    };
    std::vector<Item> items_;
    std::optional<Click> click_;
    CreationStamp stamp_;
    UiRenderer* ui_ = nullptr;  // the UI renderer it registered with
};

}  // namespace engine
