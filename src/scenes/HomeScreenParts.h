#pragma once
// The pieces of the home screen's own controls: the top bar (profile, counters, settings button),
// the centre (title, mode buttons, cards, shop and ranks) and the bottom bar (version, rate,
// sound). Each builder adds its pieces to the menu canvas and notes them here, for the layout
// to place and for the home manager to be wired to.
#include <array>
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class HomeManager;
class scoreManager;

struct HomeScreenParts {
    // Groups the layout places and scales, each drawn at its own reference size.
    engine::Ref<engine::GameObject> profile, counters, config, centre, bottom;
    // Inside the centre: the title, the computer, local and online buttons, then cards, shop, ranks.
    engine::Ref<engine::GameObject> title;
    std::array<engine::Ref<engine::GameObject>, 3> modes, extras;
    // What the home manager shows and enables.
    engine::Ref<engine::Text> nickname, experience, coins, mps, version;
    engine::Ref<engine::Slider> expBar;
    engine::Ref<engine::Image> badge;
    engine::Ref<engine::Button> local, online;
};

namespace home_screen {

// The reference sizes of the groups.
inline constexpr engine::Vec2 kProfileSize{560, 130}, kCountersSize{640, 100}, kConfigSize{110, 110};
inline constexpr engine::Vec2 kBottomSize{1920, 96};

// A handler that reaches the scene's home manager when it runs (the manager may come later).
std::function<void()> withHome(std::function<void(HomeManager&)> action);
// A click that dispatches on the button's own name, as the menu's shared buttons do.
std::function<void()> dispatchClick(engine::GameObject& bouton);
// A button that grows while the pointer is over it.
engine::Button& hoverButton(engine::GameObject& parent, const std::string& name, engine::Vec2 position,
                            engine::Vec2 size, const std::string& sprite, const std::string& caption);
std::string phrase(const std::string& name);

// The rank badge, nickname and experience bar; the coin and MP counters; both and the settings
// button. Without dialogs (a screen that has none to show) they carry no buttons.
void addProfile(engine::GameObject& canvas, HomeScreenParts& parts, bool withDialogs);
void addCounters(engine::GameObject& canvas, HomeScreenParts& parts, bool withDialogs);
void addTopBar(engine::GameObject& canvas, HomeScreenParts& parts);
void addCentre(engine::GameObject& canvas, HomeScreenParts& parts);
void addBottomBar(engine::GameObject& canvas, HomeScreenParts& parts);
// Gives the home manager the pieces it shows, the sprites of its badge and mode buttons, and the
// scene's player store and connection probe.
void wire(HomeManager& home, const HomeScreenParts& parts, scoreManager& store);
// Places the top bar's groups and returns the height it takes from the top edge.
float layoutTopBar(const HomeScreenParts& parts, engine::Vec2 canvas);

}  // namespace home_screen
