#pragma once
// Opens the nickname dialog for a new player once the home screen has started and the advertising
// consent has been answered.
#include "platform/core/Component.h"

class FirstRunNickname : public engine::Component {
public:
    void start() override;
};
