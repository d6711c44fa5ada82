#pragma once
// A one-line text entry. A press on it focuses it (it becomes the event system's selected
// object); typed text arrives as text input events, which the event system sends to the
// selected object. Return, a press elsewhere or deactivation ends the
// edit (onEndEdit). The label shows the text (a dot per character when masked, for passwords);
// the placeholder shows while the text is empty.
#include <string>

#include "platform/core/Event.h"
#include "platform/input/PointerHandlers.h"
#include "platform/ui/Text.h"

namespace engine {

class InputField : public Component, public ISelectHandler, public IDeselectHandler, public ITextInputHandler {
public:
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    int characterLimit = 0;  // in characters (UTF-8 code points); 0: no limit
    bool interactable = true;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; listeners run when the text changes.
    void setText(std::string text);

    // A masked field's label shows only a dot per character, so its text never reaches a Text.
    void setMasked(bool masked);
    bool masked() const { return masked_; }

    bool isFocused() const { return focused_; }
    void activate();
    void deactivate();

    // The field that keyboard input goes to, or null.
    static InputField* focused();

    bool wantsText() const override { return focused_; }
    void onTextInput(const TextEdit& edit) override;
    void onSelect() override;
    void onDeselect() override;
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void endEdit();
    void refreshLabels();
    std::string text_;
    bool focused_ = false;
    bool masked_ = false;
    long long selectedFrame_ = -1;
};

}  // namespace engine
