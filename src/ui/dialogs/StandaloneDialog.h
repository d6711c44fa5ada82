#pragma once
// The dialog fields and the show, close and half-second end of close of the dialogs that are
// components of their own rather than a Dialog: no focus on press, no home input blocking.
#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/ui/Animator.h"
#include "ui/dialogs/eCloseAnimation.h"
#include "ui/dialogs/eShowAnimation.h"

class StandaloneDialog : public engine::Component {
public:
    engine::Ref<engine::Animator> dialogAnim;
    // Set by the scene when the panel's animator carries the dialog states; false: never animate.
    bool animationController = false;
    engine::Ref<engine::GameObject> DialogBox;
    eShowAnimation ShowAnimation = eShowAnimation::None;
    eCloseAnimation CloseAnimation = eCloseAnimation::None;

    bool isVisible() const { return _isVisible; }
    void Show();
    void Close();

    void start() override;

protected:
    StandaloneDialog() = default;

private:
    engine::Task theEnd();

    bool _isVisible = false;
};
