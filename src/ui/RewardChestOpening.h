#pragma once
// A chest that opens each time it appears: it pops up closed, then its lid flies open with a
// small bounce. Drives the Image on its own object.
#include <string>

#include "platform/core/Component.h"

class RewardChestOpening : public engine::Component {
public:
    std::string closedSprite, openSprite;
    float popSeconds = 0.3f;  // the closed chest grows to its size
    float openAt = 0.45f;     // then the lid opens

    void onEnable() override;
    void update() override;

private:
    void setScale(float factor);
    void setSprite(const std::string& sprite);

    float elapsed_ = 0;
    bool open_ = false;
};
