/*
 * Builds the sign-in form on demand, checks what the player typed and passes it to the submit
 * handler. open resets the form and shows it; submit refuses bad input through showError or locks
 * the form with showWaiting and then calls the handler. A later showError unlocks the form, and
 * close ends the round. The waiting flag and the root object's active state decide which calls
 * have an effect, so an answer that arrives after closing changes nothing.
 */
#include "platform/gameservices/SignInSheet.h"

#include <algorithm>

#include "platform/gameservices/ServicesScreenKeys.h"
#include "platform/gameservices/ServicesScreenKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace engine {

using namespace services_screens;

namespace {

// The services' rules for a display name and a password.
constexpr std::size_t kNameMin = 3, kNameMax = 24;
// Compared with std::string::size, which counts bytes: four characters of two bytes each already
// reach the minimum of 8.
constexpr std::size_t kPasswordMin = 8, kPasswordMax = 128;  // bytes

constexpr float kWidth = 1000, kHeight = 820;
constexpr float kFieldMargin = 90;
constexpr Vec2 kButton{420, 104};
// Each button is 420 wide, so its inner edge lies 225 - 210 = 15 from the middle, which leaves 30
// between the two.
constexpr float kButtonGap = 225;  // from the middle to each button's centre

bool nameCharacter(char c) { return letterOrDigit(c) || c == ' ' || c == '_' || c == '-'; }

// Trims spaces at both ends and keeps those inside: "  Ann Lee " has first 2 and last 8, so seven
// characters from index 2 remain. A string of nothing but spaces must return early, because substr
// throws when its start is npos.
std::string withoutOuterSpaces(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The first broken rule wins, characters before lengths. An empty name passes the character check
// and is reported as too short.
std::string SignInSheet::problemWith(const std::string& name, const std::string& password) {
    if (!std::all_of(name.begin(), name.end(), nameCharacter)) return "servicesNameCharacters";
    if (name.size() < kNameMin) return "servicesNameTooShort";
    if (name.size() > kNameMax) return "servicesNameTooLong";
    if (password.size() < kPasswordMin) return "servicesPasswordTooShort";
    if (password.size() > kPasswordMax) return "servicesPasswordTooLong";
    return "";
}

void SignInSheet::build() {
    const Screen s = screen("ServicesSignIn", kSortingOrder, kWidth, kHeight, kHeight);
    s.title.text = phrase("servicesSignInTitle");
    label(s.panel, "ServicesSignInIntro", across(24, 96, 60), 32).text = phrase("servicesSignInIntro");
    Text& nameLabel = label(s.panel, "ServicesSignInNameLabel", across(132, 44, kFieldMargin), 32, TextAlign::Left);
    nameLabel.text = phrase("servicesSignInName");
    nameLabel.bold = true;
    name_.reset(&field(s.panel, "ServicesSignInName", across(180, 92, kFieldMargin), phrase("servicesSignInNameHint")));
    name_->characterLimit = static_cast<int>(kNameMax);
    Text& passwordLabel =
        label(s.panel, "ServicesSignInPasswordLabel", across(292, 44, kFieldMargin), 32, TextAlign::Left);
    passwordLabel.text = phrase("servicesSignInPassword");
    passwordLabel.bold = true;
    password_.reset(
        &field(s.panel, "ServicesSignInPassword", across(340, 92, kFieldMargin), phrase("servicesSignInPasswordHint")));
    password_->setMasked(true);
    password_->characterLimit = static_cast<int>(kPasswordMax);
    message_.reset(&label(s.panel, "ServicesSignInMessage", across(446, 84, 60), 32));

    // 32 + 104 / 2 = 84 for the centres, which leaves 32 between the buttons and the edge they are
    // anchored to.
    const float y = 32 + kButton.y / 2;
    // This and the callbacks below capture this, so the sheet object must stay in place for as
    // long as they can run.
    submit_.reset(&button(s.panel, "ServicesSignInSubmit", at({0.5f, 0}, {-kButtonGap, y}, kButton), "button_green",
                          phrase("servicesSignInSubmit"), [this] { submit(false); }));
    create_.reset(&button(s.panel, "ServicesSignInCreate", at({0.5f, 0}, {kButtonGap, y}, kButton), "button_blue",
                          phrase("servicesSignInCreate"), [this] { submit(true); }));
    closeCross(s, "ServicesSignInCancel", [this] { cancel(); });
    s.keys.onBack = [this] { cancel(); };
    s.keys.onReturn = [this] { submit(false); };
    // Set last, since open takes a non-null root as the sign that the other references are filled.
    root_.reset(&s.root);
}

void SignInSheet::open(Submit onSubmit, std::function<void()> onCancel) {
    if (!root_) build();
    onSubmit_ = std::move(onSubmit);
    onCancel_ = std::move(onCancel);
    name_->setText("");
    password_->setText("");
    // Without this reset, a sheet closed during a request would reopen ignoring every submit.
    waiting_ = false;
    submit_->interactable = create_->interactable = true;
    setMessage("", false);
    root_->setActive(true);
}

void SignInSheet::submit(bool create) {
    // The return key arrives here without passing through the buttons, so disabling them is not
    // enough to stop a second submit.
    if (!isOpen() || waiting_) return;
    const std::string name = withoutOuterSpaces(name_->text());
    const std::string problem = problemWith(name, password_->text());
    if (!problem.empty()) {
        showError(phrase(problem));
        return;
    }
    creating_ = create;
    // Must come before the handler runs: a handler that answers at once with showError would
    // otherwise have its message overwritten by the waiting text. It also reads creating_, set
    // just above.
    showWaiting();
    run(onSubmit_, name, password_->text(), create);
}

void SignInSheet::cancel() {
    if (!isOpen()) return;
    // Copied because close clears the member; the callback then runs with the sheet already closed
    // and may open it again.
    const std::function<void()> onCancel = onCancel_;
    close();
    if (onCancel) onCancel();
}

void SignInSheet::showWaiting() {
    if (!isOpen()) return;
    waiting_ = true;
    submit_->interactable = create_->interactable = false;
    setMessage(phrase(creating_ ? "servicesSignInCreating" : "servicesSignInWaiting"), false);
}

void SignInSheet::showError(const std::string& text) {
    if (!isOpen()) return;
    waiting_ = false;
    submit_->interactable = create_->interactable = true;
    setMessage(text, true);
}

void SignInSheet::setMessage(const std::string& text, bool refusal) {
    message_->text = text;
    message_->color = refusal ? kRefusal : kMuted;
}

void SignInSheet::close() {
    // Cleared before the root check, so handlers are dropped even when the sheet has not been
    // built.
    onSubmit_ = nullptr;
    onCancel_ = nullptr;
    if (!root_) return;
    // The password goes with the sheet: nothing keeps it once the player is done.
    password_->setText("");
    root_->setActive(false);
}

bool SignInSheet::isOpen() const { return root_ && root_->activeSelf(); }

}  // namespace engine
