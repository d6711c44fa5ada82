#pragma once
// A part of a screen that is not a button but takes the keyboard focus as one stop of the Tab
// order, and handles the keys itself while it has it: a board of cells, say. Buttons, sliders
// and input fields need nothing of this: the focus navigator finds them on its own. A target
// draws its own focus cue (a cursor), shown while showFocus(true) holds.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace engine {

class FocusTarget : public Component {
public:
    // Whether it may take the focus now; a target under a dialog is skipped anyway.
    virtual bool canTakeFocus() const = 0;
    // Where it stands on screen (output pixels, origin top-left): its place in the reading order.
    virtual Rect focusRect() const = 0;
    // A key while it has the focus (arrows, Return, Space, R); false leaves an arrow to the
    // navigator, which moves the focus on in that direction.
    virtual bool onFocusKey(Key key) = 0;
    // The focus cue is shown on it, or not any more (another stop took the focus, or the pointer
    // moved).
    virtual void showFocus(bool shown) = 0;
};

}  // namespace engine
