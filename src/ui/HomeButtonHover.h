#pragma once
// Scales a menu button up while the pointer is over it, through the home manager.
#include "platform/core/Component.h"
#include "platform/input/PointerHandlers.h"

class HomeButtonHover : public engine::Component,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler {
public:
    void onPointerEnter(engine::PointerEventData&) override;
    void onPointerExit(engine::PointerEventData&) override;
};
