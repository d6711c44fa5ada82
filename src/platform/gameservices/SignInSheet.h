#pragma once
// The game services' own sign-in sheet over the game: a display name, a password (shown as dots),
// "Sign in" and "Create account", and Cancel (the cross of its title band). Like the purchase
// sheet it lives on a canvas above every scene's, in the scene that survives scene loads, and its
// backdrop takes every pointer hit while open. The client drives it: it opens the sheet, sends
// what the player submitted, and shows the server's answer (an error keeps the sheet open) or
// closes it.
//
// The sheet checks the name and password before it submits (the services' own rules, told in the
// player's words), waits on its own as soon as it submits, and Cancel or the back key close it
// before onCancel runs. Return submits as "Sign in"; Tab moves between the fields.
#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace engine {

class Button;
class GameObject;
class InputField;
class Text;

class SignInSheet {
public:
    static constexpr int kSortingOrder = 30010;

    // `create` is true for "Create account", false for "Sign in".
    using Submit = std::function<void(const std::string& name, const std::string& password, bool create)>;

    // Shows the sheet (building it the first time) with empty fields; the handlers replace earlier ones.
    void open(Submit onSubmit, std::function<void()> onCancel);
    // The request is on its way: Sign in and Create account wait (Cancel does not).
    void showWaiting();
    // The answer was a refusal (wrong password, name taken, too many attempts...): say it, and let
    // the player try again.
    void showError(const std::string& text);
    void close();
    bool isOpen() const;

private:
    // Why the name and password cannot be submitted, as a phrase name; empty when they can.
    static std::string problemWith(const std::string& name, const std::string& password);
    void build();
    void submit(bool create);
    void cancel();
    void setMessage(const std::string& text, bool refusal);

    Ref<GameObject> root_;
    Ref<InputField> name_, password_;
    Ref<Text> message_;
    Ref<Button> submit_, create_;
    bool waiting_ = false;
    bool creating_ = false;  // what the last submit asked for, for the waiting text
    Submit onSubmit_;
    std::function<void()> onCancel_;
};

}  // namespace engine
