#pragma once
// Battle: leaving now costs experience; its buttons confirm through the battle manager or close it.
#include "ui/dialogs/DialogTemplate.h"

class DialogQuitGame : public DialogTemplate {
public:
    static inline engine::Ref<DialogQuitGame> Instance;

    void awake() override;
};
