#pragma once
// A home button whose press is recognised when the finger is lifted over it: "seeRank" shows the
// rank dialog, "Shop" goes to the shop. A second press within 0.2 s is ignored.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/input/PointerHandlers.h"

class fuckTouchForS6 : public engine::Component,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
public:
    std::string whatToCall;
    bool clickOneTimeYo = true;
    std::string mouveIsOverObject;

    static constexpr double kRearm = 0.2;

    void awake() override;
    void onPointerEnter(engine::PointerEventData& data) override;
    void onPointerExit(engine::PointerEventData& data) override;
    void update() override;
    void lateUpdate() override;
    // One touch of this frame; only a lifted finger over the button acts.
    void touchHandler(int finger, engine::Vec2 position, engine::PointerPhase phase);

private:
    void act();
    void rearm() { clickOneTimeYo = true; }

    // A lifted finger leaves the button before the frame's update sees it lifted: the name is
    // forgotten at the end of the frame, not at once.
    bool leftThisFrame_ = false;
};
