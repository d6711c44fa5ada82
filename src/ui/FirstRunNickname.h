#pragma once
// Opens the nickname dialog for a new player once the home screen has started. It stands in for
// the advertising consent's answer, which opens the dialog through the same call once it exists.
#include "platform/core/Component.h"

class FirstRunNickname : public engine::Component {
public:
    void start() override;
};
