// The panel stands at the right edge, over a shade that dims the home and closes the panel when
// tapped. Its column of controls is drawn at a reference size and scaled to the window: the
// panel takes the full width of a portrait window.
#include "scenes/HomeSettings.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutOnResize.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsDefinition.h"
#include "services/GameServicesScript.h"
#include "ui/Config.h"
#include "ui/sound/soundManager.h"

namespace {

// The column at scale 1, in reference pixels: header, switches and services frame, links.
constexpr float kColumnWidth = 760;
constexpr float kHeaderHeight = 130, kBodyHeight = 790, kLinksHeight = 120;
constexpr float kColumnHeight = kHeaderHeight + kBodyHeight + kLinksHeight;
// A phone held upright shows the column larger, for fingers.
constexpr float kMaxScale = 1.35f;
// Of a wide window's width, at most, so that the home stays in sight beside the panel.
constexpr float kWideShare = 0.6f;
constexpr float kEdge = 14;  // the frame's strip along the panel's inner edge
constexpr float kRowTop = 15, kRowHeight = 115;
constexpr float kLinkHeight = 84, kLinkCaptionHeight = 50;
constexpr float kOpenSeconds = 0.3f, kCloseSeconds = 0.25f;

const engine::Color kPaper{239, 230, 198, 255};
const engine::Color kRow{224, 211, 166, 255};
const engine::Color kFrame{74, 70, 40, 255};
const engine::Color kInk{40, 34, 24, 255};
const engine::Color kShade{0, 0, 0, 110};

using Handler = void (Config::*)(engine::GameObject*);

struct Switch {
    const char* name;
    const char* phrase;
    engine::Ref<engine::GameObject> Config::*field;
    Handler handler;
};

const std::array<Switch, 4> kSwitches{{
    {"oMus", "settingsMusic", &Config::oMus, &Config::MusicBtn},
    {"oSFx", "settingsSFx", &Config::oSFx, &Config::SFxBtn},
    {"oAds", "settingsAds", &Config::oAds, &Config::AdsBtn},
    {"oGpg", "settingsGpg", &Config::oGpg, &Config::GpgBtn},
}};

struct Layout {
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> shade, panel, edge, band, header, body, links;
    engine::Ref<engine::Animator> slide;
};

std::string phrase(const std::string& name) { return engine::Engine::current().locale().get(name); }

engine::RectTransform& rectOf(engine::GameObject& object) { return *object.getComponent<engine::RectTransform>(); }

void tick() { soundManager::play(&soundManager::tick); }

// A group of the column, drawn at scale 1 and scaled as a whole about `pivot`, its edge of the panel.
engine::GameObject& group(engine::GameObject& panel, const std::string& name, engine::Vec2 pivot, float height) {
    auto& o = kit::fullScreen(panel, name);
    auto& rt = rectOf(o);
    rt.place(pivot, {0, 0}, {kColumnWidth, height});
    rt.pivot = pivot;
    return o;
}

void scaleGroup(engine::RectTransform& rt, engine::Vec2 position, float scale) {
    rt.anchoredPosition = position;
    rt.transform().setLocalScale({scale, scale, 1});
}

// The column's scale: as large as the window's height allows, up to the full width of an upright
// window or a share of a wide one.
float columnScale(engine::Vec2 canvas, bool portrait) {
    const float width = portrait ? canvas.x : canvas.x * kWideShare;
    return std::min({width / kColumnWidth, canvas.y / kColumnHeight, kMaxScale});
}

void layout(const Layout& l) {
    if (!l.canvas || !l.panel) return;
    const engine::Vec2 canvas = l.canvas->size();
    const bool portrait = canvas.x < canvas.y;
    const float scale = columnScale(canvas, portrait);
    const float width = portrait ? canvas.x : kColumnWidth * scale;
    l.panel->sizeDelta = {width, 0};
    // The shade dims only what the panel leaves in sight: no pixel is blended twice.
    if (l.shade) l.shade->stretch(0, 0, width, 0);
    // At the window's left edge the frame's strip would only look like a fault of the screen.
    if (l.edge) l.edge->sizeDelta = {portrait ? 0 : kEdge, 0};
    if (l.band) l.band->sizeDelta = {0, kHeaderHeight * scale};
    // The switches stand in the middle of the room between the header and the links.
    const float room = std::max(0.0f, canvas.y - kColumnHeight * scale);
    if (l.header) scaleGroup(*l.header, {0, 0}, scale);
    if (l.body) scaleGroup(*l.body, {0, -kHeaderHeight * scale - room / 2}, scale);
    if (l.links) scaleGroup(*l.links, {0, 0}, scale);
    // The slides run between the panel's place at the edge and just outside the window.
    if (l.slide) {
        l.slide->addState(Config::kOpenState, {engine::TweenKind::SlideBetween, kOpenSeconds, false, 0, {width, 0}});
        l.slide->addState(Config::kCloseState,
                          {engine::TweenKind::SlideBetween, kCloseSeconds, false, 0, {0, 0}, {width, 0}});
    }
}

engine::Button& button(engine::GameObject& parent, const std::string& name, const kit::Place& place,
                       const std::string& sprite, const std::string& caption, std::function<void()> onClick) {
    return kit::button(parent, name, place, sprite, caption, [onClick = std::move(onClick)] {
        tick();
        onClick();
    });
}

void addHeader(Config& config, engine::GameObject& header) {
    auto& title = kit::label(header, "ConfigTitle", {{0, 0.5f}, {310, 0}, {540, 90}}, phrase("settingsTitle"), 60,
                             engine::Color::white(), engine::TextAlign::Left);
    title.bold = true;
    button(header, "ConfigCloseButton", {{1, 0.5f}, {-75, 0}, {100, 100}}, "icon_close", "",
           [ref = engine::Ref<Config>(&config)] {
               if (ref) ref->close();
           });
}

void addSwitches(Config& config, engine::GameObject& body) {
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
        const Switch& s = kSwitches[i];
        const float y = -(kRowTop + kRowHeight * (static_cast<float>(i) + 0.5f));
        auto& row = kit::image(body, std::string(s.name) + "Row", {{0.5f, 1}, {0, y}, {720, 100}}, "", kRow);
        row.raycastTarget = false;
        kit::label(row.gameObject(), std::string(s.name) + "Label", {{0, 0.5f}, {250, 0}, {460, 90}}, phrase(s.phrase),
                   42, kInk, engine::TextAlign::Left);
        auto& knob = kit::image(row.gameObject(), s.name, {{1, 0.5f}, {-115, 0}, {190, 95}}, "settings_knob_off");
        auto& control = knob.gameObject().addComponent<engine::Button>();
        control.onClick.addListener(
            [ref = engine::Ref<Config>(&config), object = engine::Ref<engine::GameObject>(&knob.gameObject()), s] {
                if (ref && object) (ref.get()->*s.handler)(object.get());
            });
        (config.*s.field).reset(&knob.gameObject());
    }
}

// The game services' frame: their logo, what signing in gives, and the leaderboard.
void addServices(Config& config, engine::GameObject& body) {
    auto& frame = kit::image(body, "sysAndroid", {{0.5f, 1}, {0, -640}, {700, 290}}, "settings_frame").gameObject();
    auto& logo = kit::image(frame, "sysLogoAndroid", {{0, 1}, {95, -95}, {120, 120}}, "settings_services");
    auto& message = kit::label(frame, "sysMsgAndroid", {{0, 1}, {420, -95}, {480, 150}}, phrase("settingsServicesMsg"),
                               32, kInk, engine::TextAlign::Left);
    auto& leaderboard = button(frame, "sysLeaderBAndroid", {{0.5f, 0}, {0, 65}, {400, 86}}, "button_green",
                               phrase("settingsLeaderboard"), [] { GameServicesScript::ShowLeaderboardsUI(); });
    config.sysAndroid.reset(&frame);
    config.sysLogoAndroid.reset(&logo.gameObject());
    config.sysMsgAndroid.reset(&message.gameObject());
    config.sysLeaderBAndroid.reset(&leaderboard.gameObject());
    // Shown by the panel's start, as the parts of the platform it runs on.
    for (auto* part : {&frame, &logo.gameObject(), &message.gameObject(), &leaderboard.gameObject()})
        part->setActive(false);
}

void addLinks(Config& config, engine::GameObject& links, const SettingsDefinition& definition) {
    const auto count = static_cast<float>(definition.links.size());
    constexpr float kGap = 20, kRoom = 720;
    const float width = std::min(330.0f, (kRoom - (count - 1) * kGap) / count);
    float x = -(width + kGap) * (count - 1) / 2;
    for (const SettingsDefinition::Link& link : definition.links) {
        auto& b = button(links, link.name, {{0.5f, 0.5f}, {x, 0}, {width, kLinkHeight}}, "button_blue",
                         phrase(link.phrase), [ref = engine::Ref<Config>(&config), url = link.url] {
                             if (ref) ref->gotoURL(url);
                         });
        // A caption one line high shrinks a long word rather than break it over the button's edge.
        if (auto* caption = b.gameObject().getComponentInChildren<engine::Text>()) {
            const float margin = (kLinkHeight - kLinkCaptionHeight) / 2;
            caption->rectTransform()->stretch(width * 0.08f, margin, width * 0.08f, margin);
        }
        x += width + kGap;
    }
}

engine::GameObject& addShade(Config& config, engine::GameObject& root, Layout& l) {
    auto& shade = kit::image(root, "ConfigShade", {}, "", kShade);
    l.shade.reset(shade.rectTransform());
    shade.gameObject().addComponent<engine::Button>().onClick.addListener([ref = engine::Ref<Config>(&config)] {
        if (ref) ref->close();
    });
    return shade.gameObject();
}

// A plain rectangle along one side of its parent: anchored to that side, sized by the layout.
engine::RectTransform& sideRect(engine::GameObject& parent, const std::string& name, engine::Color color,
                                engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 pivot) {
    auto& rt = *kit::image(parent, name, {}, "", color).rectTransform();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    return rt;
}

// The panel at the right edge, full height, with its frame strip and header band.
engine::GameObject& addPanel(engine::GameObject& root, Layout& l) {
    auto& rt = sideRect(root, "ConfigPanel", kPaper, {1, 0}, {1, 1}, {1, 0.5f});
    l.edge.reset(&sideRect(rt.gameObject(), "ConfigEdge", kFrame, {0, 0}, {0, 1}, {0, 0.5f}));
    l.band.reset(&sideRect(rt.gameObject(), "ConfigBand", kFrame, {0, 1}, {1, 1}, {0.5f, 1}));
    l.panel.reset(&rt);
    l.slide.reset(&rt.gameObject().addComponent<engine::Animator>());
    return rt.gameObject();
}

void addColumn(Config& config, engine::GameObject& panel, Layout& l, const SettingsDefinition& definition) {
    auto& header = group(panel, "ConfigHeader", {0.5f, 1}, kHeaderHeight);
    auto& body = group(panel, "ConfigBody", {0.5f, 1}, kBodyHeight);
    auto& links = group(panel, "ConfigLinks", {0.5f, 0}, kLinksHeight);
    addHeader(config, header);
    addSwitches(config, body);
    addServices(config, body);
    addLinks(config, links, definition);
    l.header.reset(&rectOf(header));
    l.body.reset(&rectOf(body));
    l.links.reset(&rectOf(links));
}

// The run's game services, made with the first home screen and kept across scene loads.
void ensureGameServices() {
    if (!GameServicesScript::Instance) engine::createGameObject("GameServices").addComponent<GameServicesScript>();
}

}  // namespace

void addHomeSettings(engine::GameObject& canvas) {
    const SettingsDefinition definition = SettingsDefinition::load();
    ensureGameServices();
    auto& root = kit::fullScreen(canvas, "Config");
    auto& config = root.addComponent<Config>();
    config.onHome = true;
    config.knobOn = engine::SpriteLibrary::get("settings_knob_on");
    config.knobOff = engine::SpriteLibrary::get("settings_knob_off");

    Layout l;
    l.canvas.reset(canvas.getComponent<engine::Canvas>());
    auto& shade = addShade(config, root, l);
    auto& panel = addPanel(root, l);
    addColumn(config, panel, l, definition);
    config.panel.reset(&panel);
    config.shade.reset(&shade);
    config.panelAnim = l.slide;
    panel.setActive(false);
    shade.setActive(false);
    layout(l);
    root.addComponent<engine::LayoutOnResize>().apply = [l] { layout(l); };
}
