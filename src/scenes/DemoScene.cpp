// A framed panel in the menu's colours: the service's state, what waits to be shown, and three
// buttons in a row where the panel is wide enough, else in a column; the back button at the top
// left and the screen's density at the bottom right.
#include "scenes/DemoScene.h"

#include <algorithm>
#include <array>

#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutOnResize.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "services/DailyRewardManager.h"
#include "ui/NotificationDemo.h"
#include "ui/testDPI.h"

namespace {

const engine::Color kBackground{74, 122, 92, 255};
const engine::Color kInk{40, 34, 24, 255};
constexpr float kEdge = 24, kTitleH = 110, kGap = 24;
constexpr engine::Vec2 kPanel{1300, 760}, kButton{330, 104};
constexpr float kServiceH = 110, kPendingH = 200;
constexpr float kInset = 90;  // the panel's frame, kept clear of the texts and buttons

using Ref = engine::Ref<engine::GameObject>;

// What layout needs to place the screen again at another size. The Refs let it skip whatever has
// been destroyed, and the struct can be copied into a callback.
struct Screen {
    engine::Ref<engine::Canvas> canvas;
    Ref title, panel, service, pending;
    std::array<Ref, 3> buttons;
};

std::string phrase(const char* name) { return engine::Engine::current().locale().get(name); }

void put(const Ref& object, engine::Vec2 centre, engine::Vec2 size) {
    if (auto* rt = object ? object->getComponent<engine::RectTransform>() : nullptr)
        rt->place({0.5f, 0.5f}, centre, size);
}

// Works down from the top edge in coordinates centred on the canvas, y upwards: title, panel, then
// the two texts inside the panel. The buttons are measured up from the panel's bottom instead. On
// a 1920 by 1080 canvas top is 516 and the panel is 760 high, centred at 516 - 110 - 24 - 380 = 2.
void layout(const Screen& s) {
    if (!s.canvas) return;
    const engine::Vec2 c = s.canvas->size();
    const float top = c.y / 2 - kEdge;
    // The extra 240 leaves 120 more on each side, so on a narrow canvas the centred title starts
    // 144 from the left, past the back button, which ends at 128.
    put(s.title, {0, top - kTitleH / 2}, {std::min(1200.0f, c.x - 2 * kEdge - 240), kTitleH});
    const float panelW = std::min(kPanel.x, c.x - 2 * kEdge);
    const float inner = panelW - 2 * kInset;
    // The row takes 3 * 330 + 2 * 24 = 1038. With 90 of inset and 24 of edge on both sides, the
    // canvas must be at least 1038 + 180 + 48 = 1266 wide for it.
    const bool inRow = 3 * kButton.x + 2 * kGap <= inner;
    const float buttonsH = inRow ? kButton.y : 3 * kButton.y + 2 * kGap;
    // A column of buttons makes the panel taller by what the column adds.
    const float wanted = kPanel.y + buttonsH - kButton.y;
    // A column asks for 760 + 360 - 104 = 1016, but the panel is held to the height left under the
    // title.
    const engine::Vec2 panel{panelW, std::min(wanted, c.y - 2 * kEdge - kTitleH - kGap)};
    const float panelY = top - kTitleH - kGap - panel.y / 2;
    put(s.panel, {0, panelY}, panel);
    const float panelTop = panelY + panel.y / 2 - kInset;
    put(s.service, {0, panelTop - kServiceH / 2}, {inner, kServiceH});
    // The pending text takes what the other parts leave, kept within 60 to 200. In a panel of full
    // height 318 is left, with a row or a column alike, so it gets 200.
    const float pendingH = std::clamp(panel.y - 2 * kInset - kServiceH - buttonsH - 2 * kGap, 60.0f, kPendingH);
    put(s.pending, {0, panelTop - kServiceH - kGap - pendingH / 2}, {inner, pendingH});
    const float buttonsTop = panelY - panel.y / 2 + kInset + buttonsH;
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        const float n = static_cast<float>(i);
        // In a row, n - 1 gives centres at -354, 0 and 354; in a column each button stands 128
        // below the one before it.
        const engine::Vec2 centre = inRow ? engine::Vec2{(n - 1) * (kButton.x + kGap), buttonsTop - kButton.y / 2}
                                          : engine::Vec2{0, buttonsTop - kButton.y / 2 - n * (kButton.y + kGap)};
        put(s.buttons[i], centre, kButton);
    }
}

void addButtons(Screen& s, engine::GameObject& canvas, NotificationDemo& demo) {
    const engine::Ref<NotificationDemo> ref(&demo);
    struct DemoButton {
        const char* name;
        const char* sprite;
        const char* caption;
        void (NotificationDemo::*action)();
    };
    const std::array<DemoButton, 3> buttons{
        {{"btSendNow", "button_green", "notifSendNow", &NotificationDemo::SendNow},
         {"btIn10s", "button_blue", "notifIn10s", &NotificationDemo::ScheduleIn10s},
         {"btCancelAll", "button_red", "notifCancelAll", &NotificationDemo::CancelAll}}};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The listener outlives this loop, so it captures a copy of the entry rather than a
        // reference into the local array.
        const DemoButton made = buttons[i];
        auto& button = kit::button(canvas, made.name, {}, made.sprite, phrase(made.caption), [ref, made] {
            if (ref) (ref.get()->*made.action)();
        });
        s.buttons[i] = button.gameObject();
    }
}

}  // namespace

void buildDemoScene(engine::Scene&) {
    auto& camera = engine::createGameObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().backgroundColor = kBackground;
    engine::createGameObject("DailyRewardManager").addComponent<QuillmoorGames::DailyRewardManager>();

    auto& canvas = kit::canvas("DemoCanvas", 0);
    auto& demo = engine::createGameObject("NotificationDemo").addComponent<NotificationDemo>();
    Screen s;
    s.canvas = canvas.getComponent<engine::Canvas>();
    auto& title = kit::label(canvas, "demoTitle", {}, phrase("notifTitle"), 72);
    title.bold = true;
    s.title = title.gameObject();
    s.panel = kit::image(canvas, "demoPanel", {}, "dialog_panel").gameObject();
    // The texts are the canvas's, drawn after the panel, and laid out over it.
    auto& service = kit::label(canvas, "serviceTxt", {}, "", 36, kInk, engine::TextAlign::Left);
    s.service = service.gameObject();
    demo.serviceTxt = &service;
    auto& pending = kit::label(canvas, "pendingTxt", {}, "", 32, kInk, engine::TextAlign::Left);
    s.pending = pending.gameObject();
    demo.pendingTxt = &pending;
    addButtons(s, canvas, demo);

    kit::button(canvas, "btBack", {{0, 1}, {80, -70}, {96, 96}}, "icon_back", "", [ref = engine::Ref(&demo)] {
        if (ref) ref->goHome();
    });
    auto& dpi = kit::label(canvas, "dpiLabel", {{1, 0}, {-130, 40}, {220, 50}}, "", 28);
    engine::createGameObject("testDPI").addComponent<testDPI>().label = &dpi;
    // The callback holds its own copy of s, so every Ref must be set before this line; one filled
    // later would not be laid out. The objects made above with an empty place get their position
    // from layout.
    engine::createGameObject("DemoLayout").addComponent<engine::LayoutOnResize>().apply = [s] { layout(s); };
}
