#pragma once
// Base of the modal dialogs: a panel of the scene (DialogBox) hidden until Show and hidden again
// by Close, with optional show and close animations played by name on the panel's animator.
// Each dialog class keeps its own static Instance; a newer dialog of a class destroys the older.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Task.h"
#include "platform/input/PointerHandlers.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "ui/dialogs/eCloseAnimation.h"
#include "ui/dialogs/eShowAnimation.h"

class Dialog : public engine::Component, public engine::IPointerDownHandler {
public:
    using Dialog_Event = engine::Event<Dialog&>;

    static inline engine::InstanceSlot<Dialog> Instance;

    engine::Ref<engine::Animator> dialogAnim;
    // Set by the scene when the panel's animator carries the dialog states; false: never animate.
    bool animationController = false;
    engine::Ref<engine::GameObject> DialogBox;
    eShowAnimation ShowAnimation = eShowAnimation::None;
    eCloseAnimation CloseAnimation = eCloseAnimation::None;
    // For the scene to wire; the dialogs never raise them.
    Dialog_Event Event_OnShow;
    Dialog_Event Event_OnClose;
    bool closing = false;
    bool FocusOnClick = true;

    bool isVisible() const { return _isVisible; }

    virtual void Close();
    virtual void Show();

    // Brings the dialog in front of its siblings, so it is drawn above them and takes input first.
    void Focus();
    engine::RectTransform* LayoutRect();

    void awake() override;
    void start() override;
    void onPointerDown(engine::PointerEventData&) override;

protected:
    void PlayAnimation(const std::string& animationName);
    // Switches the home screen's input group on or off, when the scene has a home screen.
    static void setHomeInput(bool enabled);
    // Runs a sequence that finishes a close; a dialog whose object the close already deactivated
    // cannot run one, so its panel goes at once.
    void finishClose(engine::Task sequence);
    void hideBoxUnlessShown();

    bool _isVisible = false;
    engine::Ref<engine::RectTransform> _LayoutRect;

private:
    engine::Task hideAfterCloseAnimation();
};
