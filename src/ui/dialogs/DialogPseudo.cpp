#include "ui/dialogs/DialogPseudo.h"

#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "progression/NicknameRules.h"

void DialogPseudo::awake() { engine::registerNewest(Instance, *this); }

// A reason left from an earlier attempt would read as a refusal of what is typed now.
void DialogPseudo::Show() {
    if (refusalText) refusalText->text.clear();
    StandaloneDialog::Show();
}

void DialogPseudo::refuse(const std::string& reasonKey) {
    const std::string limit = std::to_string(kNicknameMaxLength);
    if (refusalText) refusalText->text = engine::Engine::current().locale().format(reasonKey, {limit});
}
