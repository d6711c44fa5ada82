#pragma once
// The dialog animation states, for the scene to register on each dialog panel's animator.
namespace engine {
class Animator;
}

// "FadeIn", "Grow", "FadeInDrop", "FadeOut" and "Shrink". The close states end with the panel
// invisible (no alpha, or no size), and all of them end within the dialogs' half-second close.
void addDialogAnimations(engine::Animator& animator);

// Puts the panel back at full alpha and size: a close state leaves it faded or shrunk, and a
// show of another kind (or none) would otherwise open an invisible panel.
void restoreDialogLook(engine::Animator& animator);
