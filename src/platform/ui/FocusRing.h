#pragma once
// Draws the keyboard focus ring over the UI: a bright band between two dark edges just outside
// the focused control, so that it shows on light and dark backgrounds alike, and as thick as the
// control's canvas is scaled.
#include "platform/render/RenderPass.h"

namespace engine {

class FocusNavigator;

class FocusRing : public RenderPass {
public:
    explicit FocusRing(const FocusNavigator& navigator) : navigator_(navigator) {}
    void draw(SceneManager& scenes, Renderer& renderer) override;

private:
    const FocusNavigator& navigator_;
};

}  // namespace engine
