#pragma once
// Shows the screen's density, for checking how the menus scale on a device.
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

class testDPI : public engine::Component {
public:
    engine::Ref<engine::Text> label;

    void start() override;
};
