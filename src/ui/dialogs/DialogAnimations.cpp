/*
 * Gives a dialog panel's animator five named tween states, and undoes what a close state did to
 * the panel by jumping to the end of its opening states.
 */
#include "ui/dialogs/DialogAnimations.h"

#include <initializer_list>

#include "platform/ui/Animator.h"

void addDialogAnimations(engine::Animator& animator) {
    using engine::TweenKind;
    animator.addState("FadeIn", {TweenKind::FadeIn, 0.25f});
    animator.addState("Grow", {TweenKind::Grow, 0.25f});
    animator.addState("FadeInDrop", {TweenKind::SlideInTop, 0.35f, false, 160.0f});
    animator.addState("FadeOut", {TweenKind::FadeOut, 0.25f});
    animator.addState("Shrink", {TweenKind::Shrink, 0.2f});
}

// Starting a state at 1.0 puts it at its end, so nothing is seen to move. States the animator
// lacks are skipped.
void restoreDialogLook(engine::Animator& animator) {
    // The end of each opening state is the panel's normal look.
    for (const char* state : {"FadeIn", "Grow"})
        if (animator.states.count(state)) animator.play(state, 0, 1.0f);
}
