#pragma once
// A home button whose press is recognised when the finger is lifted over it: "seeRank" shows the
// rank dialog, "Shop" goes to the shop. A second press within 0.2 s is ignored.
#include <string>

#include "platform/core/Component.h"

class fuckTouchForS6 : public engine::Component {
public:
    std::string whatToCall;
    bool clickOneTimeYo = true;
    std::string mouveIsOverObject;
};
