#pragma once
// The show and close steps shared by the dialogs, given each dialog's own fields.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "ui/dialogs/eCloseAnimation.h"
#include "ui/dialogs/eShowAnimation.h"

class DialogMainCode {
public:
    DialogMainCode() = delete;

    // Activates the panel and plays the show animation; does nothing without a panel.
    static void Show(engine::GameObject* DialogBox, eShowAnimation ShowAnimation, bool animationController,
                     engine::Animator* dialogAnim);
    // Without an animation the panel goes at once; otherwise the animation hides it and the
    // panel stays active until the caller's end of close.
    static void Close(engine::GameObject* DialogBox, eCloseAnimation CloseAnimation, bool animationController,
                      engine::Animator* dialogAnim);
    // Plays only when the scene gave the dialog an animation controller.
    static void PlayAnimation(const std::string& animationName, bool animationController, engine::Animator* dialogAnim);
};
