#pragma once
// Home: the entry of the player's nickname. A component of its own with the dialog fields, not a Dialog.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/ui/Animator.h"
#include "ui/dialogs/eCloseAnimation.h"
#include "ui/dialogs/eShowAnimation.h"

class DialogPseudo : public engine::Component {
public:
    static inline engine::InstanceSlot<DialogPseudo> Instance;

    engine::Ref<engine::Animator> dialogAnim;
    bool animationController = false;
    engine::Ref<engine::GameObject> DialogBox;
    eShowAnimation ShowAnimation = eShowAnimation::None;
    eCloseAnimation CloseAnimation = eCloseAnimation::None;

    bool isVisible() const { return _isVisible; }
    void Show();
    void Close();
    // Keeps the dialog open and tells the player why the typed nickname was refused.
    void refuse(const std::string& reasonKey);

    void awake() override;

private:
    bool _isVisible = false;
};
