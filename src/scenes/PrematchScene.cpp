/*
 * Builds the online search screen in two stages: first the panels, then the references between
 * them. The search card collects its objects in Parts, the acceptance panel and the service notice
 * return their components, and wire() hands all of these to Regions, matchmacking and JoinBattle.
 * Much of the screen starts hidden or disabled, and those components hold references to the parts
 * concerned. Button callbacks look up their target when pressed, so a button can be made before
 * the component it calls.
 */
#include "scenes/PrematchScene.h"

#include <string>

#include "network/JoinBattle.h"
#include "network/OnlineServiceNotice.h"
#include "network/Regions.h"
#include "network/matchmacking.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/HomeDialogKit.h"
#include "scenes/PrematchDefinition.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneLoaderPanel.h"
#include "ui/SimpleSceneLoad.h"
#include "ui/sound/SoundLibrary.h"
#include "ui/sound/soundManager.h"

namespace {

using home_dialogs::dialogButton;
using home_dialogs::phrase;
using home_dialogs::text;

constexpr float kHeadingSize = 48, kLineSize = 36, kTimeSize = 84, kMessageSize = 40;
const engine::Color kRegionColour{46, 92, 40, 255};
const engine::Color kClear{0, 0, 0, 0};

// The parts the components are wired to once every panel exists.
struct Parts {
    // Objects are kept where a whole part is shown or hidden, components where the button or text
    // itself is needed.
    engine::Ref<engine::GameObject> searchArea, back, cancel, newBattle, wait, time, newGame, searching;
    engine::Ref<engine::Button> search;
    engine::Ref<engine::Text> region, clock;
};

template <class T>
T* componentOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->getComponent<T>() : nullptr;
}

// Returns the label's object and not its text, because callers keep it or switch it off as a
// whole.
engine::GameObject& line(engine::GameObject& parent, const std::string& name, const kit::Place& place,
                         const std::string& phraseName, float size) {
    auto& label = text(parent, name, place, phrase(phraseName), size);
    label.bold = true;
    return label.gameObject();
}

// The search button carries its two captions: ready to search, and searching.
void addSearchButton(engine::GameObject& area, const kit::Place& place, Parts& p) {
    // The matchmacking component does not exist yet at this point; wire() adds it after the
    // panels. The callback therefore asks for it on each press and captures nothing.
    auto& button = kit::button(area, "SearchForAGameButton", place, "button_green", "", [] {
        home_dialogs::tick();
        matchmacking::get().CreateSearch();
    });
    // Starts disabled. Regions and matchmacking both receive this button in wire().
    button.interactable = false;
    p.search.reset(&button);
    // Leaves 30 pixels free at each side and 10 above and below: a 400 x 100 button gets a 340 x
    // 80 caption. Both captions use this same place, so just one may be active at a time.
    const kit::Place caption{{0.5f, 0.5f}, {0, 0}, {place.size.x - 60, place.size.y - 20}};
    auto& ready = kit::label(button.gameObject(), "textNewGame", caption, phrase("prematchNewGame"), 48);
    auto& searching = kit::label(button.gameObject(), "textSearchOppo", caption, phrase("prematchSearching"), 38);
    for (engine::Text* t : {&ready, &searching}) {
        t->bold = true;
        t->color = engine::Color::white();
    }
    searching.gameObject().setActive(false);
    p.newGame.reset(&ready.gameObject());
    p.searching.reset(&searching.gameObject());
}

// Caption and clock share one parent, so a single switch shows or hides both.
void addWaitingTime(engine::GameObject& area, const kit::Place& place, Parts& p) {
    auto& group = kit::fullScreen(area, "textTime");
    // The offsets are measured from the middle of the place. With a height of 200, half is 100:
    // the caption's centre lies 60 above the middle and the clock's 35 below it.
    const float half = place.size.y / 2;
    text(group, "textTimeCaption", {place.anchor, place.position + engine::Vec2{0, half * 0.6f}, {place.size.x, half}},
         phrase("prematchWaitingTime"), kLineSize);
    auto& clock = text(group, "nbrTime", {place.anchor, place.position - engine::Vec2{0, half * 0.35f}, place.size}, "",
                       kTimeSize);
    clock.bold = true;
    group.setActive(false);
    p.time.reset(&group);
    p.clock.reset(&clock);
}

// The card of the search: region line, the first second's "connecting", then the search.
void addSearchCard(engine::GameObject& canvas, const PrematchDefinition::Search& d, Parts& p) {
    const home_dialogs::Frame frame = home_dialogs::addFrame(canvas, "SearchCard", d.frame, "prematchTitle");
    // Zero alpha makes the box's picture invisible, so the camera's background colour shows around
    // the card.
    frame.box.getComponent<engine::Image>()->color = kClear;
    auto& region = text(frame.panel, "regionText", d.region, "", kLineSize);
    region.color = kRegionColour;
    p.region.reset(&region);

    // Regions sits on an object beside the search area and not inside it, so it stays active while
    // that area is switched off.
    auto& regions = kit::fullScreen(frame.panel, "Regions");
    line(regions, "connectingText", d.connecting, "prematchConnecting", kHeadingSize);
    regions.addComponent<Regions>();

    auto& area = kit::fullScreen(frame.panel, "SearchForAGame");
    p.searchArea.reset(&area);
    p.newBattle.reset(&line(area, "textNewbattle", d.newBattle, "prematchNewBattle", kHeadingSize));
    auto& wait = line(area, "textWait", d.wait, "prematchWait", kHeadingSize);
    wait.setActive(false);
    p.wait.reset(&wait);
    addWaitingTime(area, d.time, p);
    addSearchButton(area, d.search, p);
    // Cancel and back are children of the panel, not of the search area, so hiding the area leaves
    // them as they are.
    auto& cancel = dialogButton(frame.panel, "ButtonCancel", d.cancel, "button_red", "prematchCancel",
                                [] { matchmacking::get().CancelGame(); });
    cancel.gameObject().setActive(false);
    p.cancel.reset(&cancel.gameObject());
    auto& back = dialogButton(frame.panel, "ButtonBack", d.back, "button_blue", "home",
                              [] { SimpleSceneLoad::loadThroughLoader("MainMenu"); });
    p.back.reset(&back.gameObject());
    // The area starts hidden as a whole. The waiting line and the time inside it have their own
    // switches and stay hidden when the area is shown, until they are switched on too.
    area.setActive(false);
}

// Builds the panel on which a found battle is accepted or refused, and returns its component so
// that wire() can complete it.
JoinBattle& addAcceptancePanel(engine::GameObject& canvas, const PrematchDefinition::Acceptance& d) {
    const home_dialogs::Frame frame = home_dialogs::addFrame(canvas, "PanelJoinBattle", d.frame, "prematchAccept");
    auto& panel = frame.object.addComponent<JoinBattle>();
    // The order is waiting, accepted, refused; code that picks a picture by index depends on it.
    panel.joinImg = {engine::SpriteLibrary::get("seat_waiting"), engine::SpriteLibrary::get("seat_accepted"),
                     engine::SpriteLibrary::get("seat_refused")};
    // Pictures are appended in seat order, so an index into img is the seat's index in the data.
    // Each starts with the waiting picture.
    for (std::size_t seat = 0; seat < d.seats.size(); ++seat) {
        auto& picture = kit::image(frame.panel, "seat" + std::to_string(seat), d.seats[seat], "seat_waiting");
        picture.preserveAspect = true;
        panel.img.emplace_back(&picture);
    }
    kit::image(frame.panel, "ProgressBarBack", d.barBack, "loading_bar_back");
    auto& bar = kit::image(frame.panel, "ProgressBar", d.bar, "loading_bar_fill");
    bar.fillMethod = engine::FillMethod::Horizontal;
    panel.ProgressBar.reset(&bar);
    auto& accept = dialogButton(frame.panel, "BtnAccept", d.accept, "button_green", "prematchAcceptButton", [] {
        // Without a current panel instance the press does nothing.
        if (JoinBattle::Instance) JoinBattle::Instance->AcceptBattle();
    });
    auto& refuse = dialogButton(frame.panel, "BtnRefus", d.refuse, "button_red", "prematchRefuseButton", [] {
        if (JoinBattle::Instance) JoinBattle::Instance->CloseAccept();
    });
    panel.BtnAccept.reset(&accept);
    panel.BtnRefus.reset(&refuse);
    auto& source = frame.object.addComponent<engine::AudioSource>();
    source.clip = &SoundLibrary::get("unlock");
    panel.SFxAudioSource.reset(&source);
    // Switches off the object that carries JoinBattle and the sound source, so the component is
    // inactive along with its panel until the object is activated.
    frame.object.setActive(false);
    return panel;
}

OnlineServiceNotice& addServiceNotice(engine::GameObject& canvas, const PrematchDefinition::Notice& d) {
    const home_dialogs::Frame frame = home_dialogs::addFrame(canvas, "OnlineServiceNotice", d.frame, "onlineTitle");
    auto& notice = frame.object.addComponent<OnlineServiceNotice>();
    notice.panel.reset(&frame.box);
    notice.message.reset(&text(frame.panel, "onlineMessage", d.message, "", kMessageSize));
    dialogButton(frame.panel, "BtnRetry", d.retry, "button_green", "onlineRetry", [] {
        if (OnlineServiceNotice::Instance) OnlineServiceNotice::Instance->Retry();
    });
    dialogButton(frame.panel, "BtnHome", d.home, "button_blue", "home", [] {
        if (OnlineServiceNotice::Instance) OnlineServiceNotice::Instance->Home();
    });
    // Unlike the acceptance panel, just the box is hidden: the object with the component stays
    // active, and the notice holds the box as its panel.
    frame.box.setActive(false);
    return notice;
}

// Makes the player for sound effects alone; this scene creates no music object.
void addSound() {
    auto& effects = engine::createGameObject("soundManager");
    effects.addComponent<engine::AudioSource>();
    effects.addComponent<soundManager>().loadDefaultClips();
}

// Needs all panels built and Parts filled. The references are copied, so Parts may go out of scope
// afterwards.
void wire(engine::GameObject& canvas, const Parts& p, JoinBattle& panel, OnlineServiceNotice& notice,
          SimpleSceneLoad& loader) {
    // Regions was added while the search card was built and is looked up under the canvas. The
    // result is used without a check, so the card has to exist first.
    Regions& regions = *home_dialogs::findInScene<Regions>(canvas);
    regions.SearchForAGame = p.searchArea;
    regions.BtnBattle = p.search;
    regions.text = p.region;
    regions.serviceNotice.reset(&notice);

    // The search area goes to Regions, matchmacking and the acceptance panel alike, so a change
    // one of them makes to its visibility affects the other two.
    auto& match = engine::createGameObject("MatchMackingManager").addComponent<matchmacking>();
    match.SearchForAGame = p.searchArea;
    match.ButtonBack = p.back;
    match.PanelJoinBattle.reset(&panel.gameObject());
    match.SearchForAGameButton = p.search;
    match.ButtonCancel = p.cancel;
    match.textNewbattle = p.newBattle;
    match.textWait = p.wait;
    match.textTime = p.time;
    match.textNewGame = p.newGame;
    match.textSearchOppo = p.searching;
    match.nbrTime = p.clock;
    match.joinB.reset(&panel);

    panel.SearchForAGame = p.searchArea;
    // The panel gets the loader's object, which is why the loader is created before the wiring.
    panel.SmScLd.reset(&loader.gameObject());
}

}  // namespace

// The data is read before anything is made, so unusable data leaves no half-built scene behind.
void buildPrematchScene(engine::Scene&) {
    const PrematchDefinition definition = PrematchDefinition::load();
    auto& camera = engine::createGameObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().backgroundColor = definition.background;
    SimpleSceneLoad& loader = addSceneLoader();
    auto& canvas = kit::canvas("PrematchCanvas", 0);
    // Filled by addSearchCard and read by wire(); calling them the other way round would copy
    // empty references.
    Parts parts;
    addSearchCard(canvas, definition.search, parts);
    JoinBattle& panel = addAcceptancePanel(canvas, definition.acceptance);
    OnlineServiceNotice& notice = addServiceNotice(canvas, definition.notice);
    wire(canvas, parts, panel, notice, loader);
    addSound();
}
