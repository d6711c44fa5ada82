#pragma once
// Battle: shown while the computer side places its units.
#include "ui/dialogs/DialogTemplate.h"

class DialogIAplacing : public DialogTemplate {
public:
    static inline engine::Ref<DialogIAplacing> Instance;

    void awake() override;
    void Close() override;
};
