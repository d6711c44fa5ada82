#pragma once
// The animation a dialog plays when it closes; each value's name is the animation state played.
enum class eCloseAnimation { FadeOut = 0, Shrink = 1, None = 2 };

inline const char* animationStateName(eCloseAnimation kind) {
    switch (kind) {
    case eCloseAnimation::FadeOut: return "FadeOut";
    case eCloseAnimation::Shrink: return "Shrink";
    case eCloseAnimation::None: break;
    }
    return "None";
}
