#pragma once
// Home: the player's profile: statistics, rank and nickname. A component of its own with the dialog fields, not a
// Dialog.
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/ui/Animator.h"
#include "ui/dialogs/eCloseAnimation.h"
#include "ui/dialogs/eShowAnimation.h"

class DialogProfil : public engine::Component {
public:
    static inline engine::InstanceSlot<DialogProfil> Instance;

    engine::Ref<engine::Animator> dialogAnim;
    bool animationController = false;
    engine::Ref<engine::GameObject> DialogBox;
    eShowAnimation ShowAnimation = eShowAnimation::None;
    eCloseAnimation CloseAnimation = eCloseAnimation::None;

    bool isVisible() const { return _isVisible; }
    void Show();
    void Close();

    void awake() override;

private:
    bool _isVisible = false;
};
