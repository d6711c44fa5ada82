/*
 * Fills the profile labels from the preferences and the player store, and saves the nickname the
 * player enters. start() reads the rank coefficient, the match counts and the stored name;
 * setGrade() later turns that coefficient into an insignia and a translated title. Labels that are
 * not set are skipped, so a scene may leave some out.
 */
#include "progression/profil.h"

#include <array>
#include <cstddef>
#include <ctime>

#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/prefs/PreferencesStore.h"
#include "progression/scoreManager.h"
#include "services/GameServicesScript.h"
#include "ui/HomeManager.h"

namespace progression {

namespace {

engine::PreferencesStore& prefs() { return engine::Engine::current().prefs(); }
constexpr const char* kNickname = "kWUserNkName";
constexpr std::array<const char*, 6> kRankPhrases = {"Second lieutenant", "Lieutenant", "Captain",
                                                     "Commandant",        "Colonel",    "General"};

void show(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void profil::start() {
    // Without a player store the coefficient falls back to 0, the first rank.
    coef = scoreManager::Instance ? scoreManager::Instance->getRankCoef() : 0;
    fillStatistics();
    showNickname();
}

// The games played are not stored: they are the sum of the six counts, so a count missing from the
// preferences adds 0 to the total.
void profil::fillStatistics() {
    const std::array<std::pair<const char*, const engine::Ref<engine::Text>*>, 6> counts = {{{"vctr", &Victoires},
                                                                                             {"dfts", &Defaites},
                                                                                             {"vctrlm", &VictoiresML},
                                                                                             {"dftslm", &DefaitesML},
                                                                                             {"vctrom", &VictoiresMO},
                                                                                             {"dftsom", &DefaitesMO}}};
    long long played = 0;
    for (const auto& [key, label] : counts) {
        const int count = prefs().getInt(key, 0);
        played += count;
        show(*label, std::to_string(count));
    }
    show(PartiesJouees, std::to_string(played));
}

void profil::showNickname() {
    // With no stored name, the label and the input field keep what the scene gave them.
    if (!prefs().hasKey(kNickname)) return;
    const std::string name = prefs().getString(kNickname, "");
    show(nickNameAffiche, name);
    if (InputNickname) InputNickname->setText(name);
}

// Uses coef as it stands and does not ask the store again, so a rank change after start() shows
// only once coef is updated.
void profil::setGrade() {
    // Anything outside 0 to 5 becomes rank 0, which keeps the index inside the six phrases.
    const auto rank = static_cast<std::size_t>(coef < 0 || coef > 5 ? 0 : coef);
    HomeManager* home = HomeManager::Instance.get();
    if (rankLevel && home) rankLevel->sprite = home->rankLevels[rank];
    show(GradeActuel, engine::Engine::current().locale().get(kRankPhrases[rank]));
    showNickname();
}

// The stamp is six two-digit fields, 12 characters and a terminator, which fits the 16-byte
// buffer; a time of 14:05:09 begins it with 090514.
std::string profil::defaultNickname() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%S%M%H%d%m%y", &local);
    return std::string("KW-") + stamp;
}

// An empty or absent input field yields the generated name. The name is saved first, then shown
// here and on the home screen if that exists, so both labels match the preferences.
void profil::ApplyNickName() {
    const bool typed = InputNickname && !InputNickname->text().empty();
    const std::string name = typed ? InputNickname->text() : defaultNickname();
    prefs().setString(kNickname, name);
    prefs().save();
    show(nickNameAffiche, name);
    if (HomeManager* home = HomeManager::Instance.get()) show(home->nickNameAffiche, name);
}

void profil::LeaderboardBtn() { GameServicesScript::ShowLeaderboardsUI(); }

}  // namespace progression
