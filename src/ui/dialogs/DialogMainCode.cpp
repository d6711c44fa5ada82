/*
 * Switches a dialog's panel on or off and plays the animation state named by its enum value. It
 * holds no state: callers pass their own fields and keep their own visible flag and delayed
 * hiding.
 */
#include "ui/dialogs/DialogMainCode.h"

#include "ui/dialogs/DialogAnimations.h"

void DialogMainCode::Show(engine::GameObject* DialogBox, eShowAnimation ShowAnimation, bool animationController,
                          engine::Animator* dialogAnim) {
    if (!DialogBox) return;
    DialogBox->setActive(true);
    // Comes before the None return: a dialog that fades out but opens without animation would
    // otherwise stay transparent.
    if (animationController && dialogAnim) restoreDialogLook(*dialogAnim);
    if (ShowAnimation == eShowAnimation::None) return;
    PlayAnimation(animationStateName(ShowAnimation), animationController, dialogAnim);
}

void DialogMainCode::Close(engine::GameObject* DialogBox, eCloseAnimation CloseAnimation, bool animationController,
                           engine::Animator* dialogAnim) {
    // With no animation to wait for, the panel is hidden here, and the caller's later hiding finds
    // it already inactive.
    if (CloseAnimation == eCloseAnimation::None) {
        if (DialogBox) DialogBox->setActive(false);
        return;
    }
    PlayAnimation(animationStateName(CloseAnimation), animationController, dialogAnim);
}

void DialogMainCode::PlayAnimation(const std::string& animationName, bool animationController,
                                   engine::Animator* dialogAnim) {
    if (animationController && dialogAnim) dialogAnim->play(animationName);
}
