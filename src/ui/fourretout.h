#pragma once
// The way home from a scene that needs no loading panel.
#include "platform/core/Component.h"

class fourretout : public engine::Component {
public:
    void letsGoBack();
};
