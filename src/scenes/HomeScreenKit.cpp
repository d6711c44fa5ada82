// The small builders the home screen's pieces share, and the wiring of its home manager.
#include <string>
#include <utility>

#include "network/internetwificonnect.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/render/Sprite.h"
#include "progression/scoreManager.h"
#include "scenes/HomeScreenParts.h"
#include "scenes/SceneKit.h"
#include "ui/HomeButtonHover.h"
#include "ui/HomeManager.h"

namespace home_screen {

// The manager is looked up when the handler runs, not when it is built, so a handler may be made
// before the manager exists. Without a manager the call does nothing.
std::function<void()> withHome(std::function<void(HomeManager&)> action) {
    return [action = std::move(action)] {
        if (HomeManager* home = HomeManager::Instance.get()) action(*home);
    };
}

// Passes the clicked object itself to UiOnClick. It is held through a Ref and tested first, since
// the handler may outlive the button.
std::function<void()> dispatchClick(engine::GameObject& bouton) {
    return withHome([ref = engine::Ref<engine::GameObject>(&bouton)](HomeManager& home) {
        if (ref) home.UiOnClick(ref.get());
    });
}

// No click handler is given here; the caller can set one on the returned button.
engine::Button& hoverButton(engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                            engine::Vec2 size, const std::string& sprite, const std::string& caption) {
    auto& button = kit::button(parent, name, {{0.5f, 0.5f}, position, size}, sprite, caption, nullptr);
    button.gameObject().addComponent<HomeButtonHover>();
    return button;
}

std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

// Call this once per manager, because each call creates another connection object.
void wire(HomeManager& home, const HomeScreenParts& parts, scoreManager& store) {
    home.nickNameAffiche = parts.nickname;
    home.expBarTxt = parts.experience;
    home.tunBarTxt = parts.coins;
    home.mpBarTxt = parts.mps;
    home.versionTxt = parts.version;
    home.expBar = parts.expBar;
    home.rankLevel = parts.badge;
    home.btML = parts.local;
    home.btMO = parts.online;
    // The array's size decides which sprites are needed: "rank_0" up to "rank_" followed by the
    // size minus one.
    for (std::size_t coef = 0; coef < home.rankLevels.size(); ++coef)
        home.rankLevels[coef] = engine::SpriteLibrary::get("rank_" + std::to_string(coef));
    home.boutonOn = engine::SpriteLibrary::get("home_mode_plate_on");
    home.boutonOFF = engine::SpriteLibrary::get("home_mode_plate");
    home.scoreValues.reset(&store);
    home.connexion.reset(&engine::createGameObject("internetwificonnect").addComponent<internetwificonnect>());
}

}  // namespace home_screen
