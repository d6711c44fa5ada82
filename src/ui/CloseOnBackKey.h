#pragma once
// Closes an overlay with the back key while the overlay is up: `close` when set, else its object
// is hidden. The screen's own back-key handling asks `tookBackKey()` first, so that one press
// closes the overlay and does nothing else, whichever of the two runs first in the frame.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"

class CloseOnBackKey : public engine::Component {
public:
    std::function<void()> close;

    // An overlay is up, or one took this frame's back key.
    static bool tookBackKey();

    void awake() override;
    void update() override;

private:
    static inline std::vector<engine::Ref<CloseOnBackKey>> overlays_;
    // The frame of each engine in which an overlay last took the key: engines count frames apart.
    struct Taken {
        long long frame = -1;
    };
    static inline engine::EngineLocal<Taken> taken_;
};
