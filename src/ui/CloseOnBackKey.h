#pragma once
// Closes an overlay with the back key while the overlay is up: `close` when set, else its object
// is hidden.
#include <functional>

#include "platform/core/Component.h"

class CloseOnBackKey : public engine::Component {
public:
    std::function<void()> close;

    void update() override;
};
