#pragma once
// A dialog of the menu screens. Most keep the home screen's controls from taking pointer hits
// while they are open and give them back when they close; closing most of them also gives the
// mode button that opened them its normal look again.
#include "ui/dialogs/DialogTemplate.h"

class HomeDialog : public DialogTemplate {
public:
    void Show() override;
    void Close() override;

protected:
    struct Behaviour {
        bool blocksHomeInput = true;
        bool resetsModeButton = true;
    };
    HomeDialog() = default;
    explicit HomeDialog(Behaviour behaviour) : behaviour_(behaviour) {}

private:
    Behaviour behaviour_;
};
