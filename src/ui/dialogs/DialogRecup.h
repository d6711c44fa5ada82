#pragma once
// Battle: shown while the stored layout of the player's units is being restored.
#include "ui/dialogs/DialogTemplate.h"

class DialogRecup : public DialogTemplate {
public:
    static inline engine::Ref<DialogRecup> Instance;

    void awake() override;
};
