/*
 * Holds the text of a one-line field and decides when an edit begins and ends. The event system's
 * selection drives this: activate and deactivate only change the selection, while onSelect and
 * onDeselect open and close the edit. Typing and backspace both go through setText, which applies
 * the limit, refreshes the labels and then tells the listeners.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

namespace {

EventSystem& eventSystem() { return *Runtime::current().service<EventSystem>(); }

// In UTF-8 the later bytes of a character have the form 10xxxxxx, so counting the other bytes
// counts code points.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int codePointCount(const std::string& s) {
    int n = 0;
    for (char c : s) n += isContinuationByte(c) ? 0 : 1;
    return n;
}

// The first `count` code points of s.
std::string firstCodePoints(const std::string& s, int count) {
    std::size_t i = 0;
    for (int seen = 0; i < s.size(); ++i) {
        // Stops at the first byte of the character after the last one kept, so none is split: for
        // a two-byte letter followed by "a", a count of 1 cuts at byte 2.
        if (!isContinuationByte(s[i]) && seen++ == count) break;
    }
    return s.substr(0, i);
}

void removeLastCodePoint(std::string& s) {
    while (!s.empty() && isContinuationByte(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}

std::string dots(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "\u2022";
    return out;
}

// Typed text without control characters (a line break would end a one-line field).
std::string printable(const std::string& utf8) {
    std::string out;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return out;
}

}  // namespace

void InputField::setText(std::string text) {
    if (characterLimit > 0 && codePointCount(text) > characterLimit) text = firstCodePoints(text, characterLimit);
    // Backspace in an empty field, or typing at the limit, ends here without notifying anyone.
    if (text == text_) return;
    text_ = std::move(text);
    refreshLabels();
    onValueChanged.invoke(text_);
}

void InputField::setMasked(bool masked) {
    masked_ = masked;
    refreshLabels();
}

void InputField::activate() { eventSystem().setSelected(&gameObject()); }

void InputField::deactivate() {
    EventSystem& events = eventSystem();
    if (events.selected() == &gameObject()) events.setSelected(nullptr);
}

InputField* InputField::focused() {
    if (!Runtime::exists()) return nullptr;
    GameObject* selected = eventSystem().selected();
    auto* field = selected ? selected->getComponent<InputField>() : nullptr;
    // A selected field need not be in an edit: onSelect leaves focused_ false when interaction is
    // not allowed.
    return field && field->focused_ ? field : nullptr;
}

void InputField::onTextInput(const TextEdit& edit) {
    if (!focused_) return;
    if (!edit.backspace) {
        setText(text_ + printable(edit.typed));
        return;
    }
    std::string shorter = text_;
    removeLastCodePoint(shorter);
    setText(std::move(shorter));
}

void InputField::onSelect() {
    focused_ = interactable && CanvasGroup::allowsInteraction(gameObject());
    selectedFrame_ = Time::frameCount();
}

void InputField::onDeselect() { endEdit(); }

void InputField::endEdit() {
    if (!focused_) return;
    // Cleared before the listeners run, so a listener that deselects the field cannot end the same
    // edit twice.
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::start() { refreshLabels(); }

void InputField::update() {
    // The Return that started the edit (from the keyboard focus) does not end it at once.
    if (focused_ && Input::getKeyDown(Key::Return) && Time::frameCount() != selectedFrame_) deactivate();
}

void InputField::onDisable() {
    // Ending the edit first means onEndEdit runs even when there is no runtime left; a deselect
    // that follows finds the edit already closed.
    endEdit();
    if (Runtime::exists()) deactivate();
}

void InputField::refreshLabels() {
    if (Text* label = textComponent.get()) label->text = masked_ ? dots(codePointCount(text_)) : text_;
    if (Text* hint = placeholder.get()) hint->setEnabled(text_.empty());
}

}  // namespace engine
