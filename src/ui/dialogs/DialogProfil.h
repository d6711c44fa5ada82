#pragma once
// Home: the player's profile: statistics, rank and nickname. A component of its own with the dialog fields, not a
// Dialog.
#include "platform/core/InstanceSlot.h"
#include "ui/dialogs/StandaloneDialog.h"

class DialogProfil : public StandaloneDialog {
public:
    static inline engine::InstanceSlot<DialogProfil> Instance;

    // Opens with the rank as it stands now, from the profile component on the dialog's object.
    void Show();

    void awake() override;
};
