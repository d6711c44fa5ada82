#pragma once
// Home: the entry of the player's nickname. A component of its own with the dialog fields, not a Dialog.
#include <string>

#include "platform/core/InstanceSlot.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/StandaloneDialog.h"

class DialogPseudo : public StandaloneDialog {
public:
    static inline engine::InstanceSlot<DialogPseudo> Instance;

    // Where the dialog tells why a typed nickname was refused; empty while none was.
    engine::Ref<engine::Text> refusalText;

    void Show();
    // Keeps the dialog open and tells the player why the typed nickname was refused.
    void refuse(const std::string& reasonKey);

    void awake() override;
};
