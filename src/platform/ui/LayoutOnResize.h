#pragma once
// Re-runs a scene's layout whenever the window changes size, or a mode the layout depends on
// changes (a phase of the game that shows other things). Between changes it costs one compare
// a frame, so layouts may do real work.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class LayoutOnResize : public Component {
public:
    std::function<void()> apply;
    std::function<int()> mode;  // optional

    // Laid out before the first frame is drawn, then on every change.
    void start() override;
    void update() override;

private:
    Vec2 laidOutFor_{-1, -1};
    int laidOutMode_ = 0;
};

}  // namespace engine
