#pragma once
// Shows a mark on a button while it cannot be pressed, so that a disabled button differs in shape
// and not only in its tint.
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

class DisabledMark : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> mark;

    void update() override;
};
