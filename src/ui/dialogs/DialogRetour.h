#pragma once
// Battle: a cover telling that the game returns to the menu while the battle is left. It is
// never closed: the scene goes.
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class DialogRetour : public engine::Component {
public:
    static inline engine::InstanceSlot<DialogRetour> Instance;

    engine::Ref<engine::GameObject> DialogBox;

    void awake() override;
    void Show();
};
