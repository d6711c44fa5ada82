/*
 * Rebuilds the button list on each update and keeps it for hit tests until the next. A click is
 * stored when it arrives and consumed by the next onGui() pass.
 */
#include "platform/ui/DevPanel.h"

#include <algorithm>

#include "platform/ui/UiRenderer.h"

namespace engine {

void DevPanel::onEnable() {
    ui_ = UiRenderer::current();
    if (ui_) ui_->addPanel(*this);
}

void DevPanel::onDisable() {
    if (ui_) ui_->removePanel(*this);
    ui_ = nullptr;
}

bool DevPanel::Gui::button(const std::string& label) {
    const DevPanel& p = panel_;
    // With the default sizes, slots start 64 pixels apart: the 15th ends at 952, the 16th would
    // end at 1016 > 1000 and opens a column 328 pixels to the right.
    if (cursor_.y > 0 && cursor_.y + p.buttonHeight > p.area.h) cursor_ = {cursor_.x + p.area.w + p.spacing, 0};
    const Rect r{p.area.x + cursor_.x, p.area.y + cursor_.y, p.area.w, p.buttonHeight};
    cursor_.y += p.buttonHeight + p.spacing;
    return button(r, label);
}

bool DevPanel::Gui::button(Rect screenRect, const std::string& label) {
    panel_.items_.push_back({label, screenRect, fontSize});
    auto& click = panel_.click_;
    // Like a real button, the press and the release must both land on it; one click, one button.
    if (!click || !screenRect.contains(click->press) || !screenRect.contains(click->release)) return false;
    click.reset();
    return true;
}

void DevPanel::update() {
    items_.clear();
    Gui gui(*this);
    onGui(gui);
    // A click that no button took is dropped, so it cannot fire a button laid out later.
    click_.reset();
}

void DevPanel::onPointerClick(PointerEventData& data) { click_ = Click{data.pressPosition, data.position}; }

bool DevPanel::hitTest(Vec2 screen) const {
    return std::any_of(items_.begin(), items_.end(), [screen](const Item& i) { return i.rect.contains(screen); });
}

}  // namespace engine
