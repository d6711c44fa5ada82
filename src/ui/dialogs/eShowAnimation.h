#pragma once
// The animation a dialog plays when it opens; each value's name is the animation state played.
enum class eShowAnimation { FadeIn = 0, Grow = 1, None = 2, FadeInDrop = 3 };

inline const char* animationStateName(eShowAnimation kind) {
    switch (kind) {
    case eShowAnimation::FadeIn: return "FadeIn";
    case eShowAnimation::Grow: return "Grow";
    case eShowAnimation::FadeInDrop: return "FadeInDrop";
    case eShowAnimation::None: break;
    }
    return "None";
}
