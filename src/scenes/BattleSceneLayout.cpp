// Fits the battle scene to any window: the interface keeps to the edges, the camera fits what
// must be seen (the board, and during placement the parked units) into the room the interface
// leaves, and player one's units park beside the board or above and below it, whichever shows
// them larger. Runs again on every window resize and when placement ends.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "battle/GamePlateauManager.h"
#include "battle/IaPlayer.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutOnResize.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BattleSceneParts.h"
#include "ui/tutorial.h"

namespace battle_scene {

namespace {

constexpr float kEdge = 22;  // reference pixels kept clear at the window's edges
constexpr float kGap = 12;   // between neighbouring controls
// Half the board's diamond, with a little air so its corners never touch the interface.
constexpr engine::Vec2 kBoardHalf{9.05f + 0.25f, 4.53f + 0.25f};
constexpr float kParkedDrop = 0.15f;  // a parking cell sits this far below its unit

using Ref = engine::Ref<engine::GameObject>;

struct Scene {
    engine::Ref<GamePlateauManager> manager;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Canvas> canvas;
    Ref help, gear;
    std::array<Ref, 5> tutorialPanels;
    std::vector<Ref> dialogFrames;  // each dialog's box, and the back cover's message
    SoloGameDefinition definition;
};

// The room the interface leaves for the world, as margins in reference pixels; the camera
// stays on the board's centre, so the room is symmetric.
struct Margins {
    float side = 0;
    float band = 0;
};

engine::GameObject& objectOf(engine::GameObject& o) { return o; }
engine::GameObject& objectOf(engine::Component& c) { return c.gameObject(); }

template <class T>
void put(const engine::Ref<T>& ref, const kit::Place& place, float scale = 1) {
    if (!ref) return;
    engine::GameObject& object = objectOf(*ref);
    if (auto* rt = object.getComponent<engine::RectTransform>()) rt->place(place.anchor, place.position, place.size);
    object.transform().setLocalScale({scale, scale, 1});
}

kit::Place at(const kit::Place& place, engine::Vec2 position) { return {place.anchor, position, place.size}; }

// Back, insignia, banner, insignia, gear, help on one row when they fit; otherwise the banner
// takes a second row under the others. Returns how far down from the top the row(s) reach.
float layoutTopRow(const Scene& s, GamePlateauManager& m, float width) {
    const SoloGameDefinition::Interface& ui = s.definition.interface;
    const float half = width / 2;
    const float rowY = ui.banner.position.y;
    const float insignia = ui.insigniaJ2.size.x;
    const float needed = ui.gear.position.x + ui.gear.size.x / 2 + kGap + ui.btHelpTuto.size.x + kEdge;
    put(m.boutonRetour, ui.boutonRetour);
    put(s.help, ui.btHelpTuto);
    if (needed <= half) {
        put(m.player1Img, ui.insigniaJ1);
        put(m.player2Img, ui.insigniaJ2);
        put(m.gameStateBg, ui.banner);
        put(s.gear, ui.gear);
        return -rowY + std::max(ui.banner.size.y, ui.insigniaJ1.size.y) / 2;
    }
    const float insigniaX = half - kEdge - ui.boutonRetour.size.x - kGap - insignia / 2;
    put(m.player1Img, at(ui.insigniaJ1, {-insigniaX, rowY}));
    put(m.player2Img, at(ui.insigniaJ2, {insigniaX, rowY}));
    put(s.gear, at(ui.gear, {insigniaX - insignia / 2 - kGap - ui.gear.size.x / 2, rowY}));
    const float scale = std::min(1.0f, (width - 2 * kEdge) / ui.banner.size.x);
    const float bannerY = rowY - ui.insigniaJ1.size.y / 2 - kGap - ui.banner.size.y * scale / 2;
    put(m.gameStateBg, at(ui.banner, {ui.banner.position.x, bannerY}), scale);
    return -bannerY + ui.banner.size.y * scale / 2;
}

// Save and Restore at the left, Start at the right, shrunk together when the window is too
// narrow for them. Returns the height of the row and the gap left between Restore and Start.
struct BottomRow {
    float top = 0;
    float freeFrom = 0, freeTo = 0;  // the room between Restore and Start
};

BottomRow layoutBottomRow(GamePlateauManager& m, const SoloGameDefinition::Interface& ui, float width) {
    const kit::Place& start = ui.boutonStart;
    const float leftEnd = ui.boutonRecup.position.x + ui.boutonRecup.size.x / 2;
    const float rightStart = -start.position.x + start.size.x / 2;
    const float scale = std::min(1.0f, width / (leftEnd + kGap + rightStart));
    auto scaled = [scale](const kit::Place& p) { return at(p, p.position * scale); };
    put(m.boutonSave, scaled(ui.boutonSave), scale);
    put(m.boutonRecup, scaled(ui.boutonRecup), scale);
    put(m.boutonStart, scaled(start), scale);
    float top = 0;
    for (const kit::Place* p : {&ui.boutonSave, &ui.boutonRecup, &start})
        top = std::max(top, (p->position.y + p->size.y / 2) * scale);
    return {top, leftEnd * scale + kGap, width - rightStart * scale - kGap};
}

// The tutorial stays clear of the buttons: between Restore and Start where there is room, else
// above the row. Returns how high it reaches when it has to be kept out of the board's room.
float layoutTutorial(const Scene& s, const BottomRow& row, engine::Vec2 canvas) {
    const kit::Place& panel = s.definition.tutorial.panel;
    kit::Place place = panel;
    float reserved = 0;
    if (row.freeTo - row.freeFrom >= panel.size.x) {
        const float lowest = row.freeFrom + panel.size.x / 2 - canvas.x / 2;
        const float highest = row.freeTo - panel.size.x / 2 - canvas.x / 2;
        place.position.x = std::clamp(panel.position.x, lowest, highest);
    } else {
        place.position = {0, row.top + kGap + panel.size.y / 2};
        // A tall window has room to spare below the board; a wide one lets the tutorial,
        // which the player closes, cover the board's lower edge for a while.
        if (canvas.y >= canvas.x) reserved = row.top + kGap + panel.size.y;
    }
    for (const Ref& p : s.tutorialPanels) put(p, place);
    return reserved;
}

Margins layoutInterface(const Scene& s, GamePlateauManager& m, engine::Vec2 canvas) {
    const SoloGameDefinition::Interface& ui = s.definition.interface;
    const float top = layoutTopRow(s, m, canvas.x);
    const BottomRow row = layoutBottomRow(m, ui, canvas.x);
    const float bottom = std::max(row.top, layoutTutorial(s, row, canvas));
    const SoloGameDefinition::StatusStrip& strip = ui.statusJ1;
    return {strip.position.x + strip.size.x / 2 + kGap, std::max(top, bottom) + kGap};
}

// Half the extent around the board's centre that holds the board and every unit parked at
// the given places.
engine::Vec2 extentWith(GamePlateauManager& m, const std::vector<engine::Vec2>& parking) {
    engine::Vec2 half = kBoardHalf;
    for (std::size_t i = 0; i < parking.size() && i < m.gameUnitsList.size(); ++i) {
        const engine::GameObject* unit = m.gameUnitsList[i].get();
        const auto* body = unit ? unit->getComponent<engine::SpriteRenderer>() : nullptr;
        if (!body) continue;
        const engine::Rect b = body->worldBounds();
        const engine::Vec3 p = unit->transform().position();
        const float left = parking[i].x + b.x - p.x, bottom = parking[i].y + b.y - p.y;
        half.x = std::max({half.x, std::fabs(left), std::fabs(left + b.w)});
        half.y = std::max({half.y, std::fabs(bottom), std::fabs(bottom + b.h)});
    }
    return half;
}

// Screen pixels per world unit when `half` around the board's centre fills the room.
float fitScale(engine::Vec2 room, engine::Vec2 half) { return std::min(room.x / (2 * half.x), room.y / (2 * half.y)); }

std::vector<engine::Vec2> parkingOf(const SoloGameDefinition& d, bool tall) {
    std::vector<engine::Vec2> places;
    for (const SoloGameDefinition::Unit& u : d.units) places.push_back(tall ? u.parkingJ1Tall : u.parkingJ1);
    return places;
}

// Moves the parking cells, and the units resting in them, to the chosen places.
void park(GamePlateauManager& m, const std::vector<engine::Vec2>& places) {
    for (std::size_t i = 0; i < places.size() && i < m.gameUnitsList.size(); ++i) {
        engine::GameObject* unit = m.gameUnitsList[i].get();
        if (!unit) continue;
        const engine::Ref<kwCase>* slot = m.parkingCells.find("P_" + unit->name());
        kwCase* cell = slot ? slot->get() : nullptr;
        if (!cell) continue;
        cell->transform().setPosition({places[i].x, places[i].y - kParkedDrop, cell->transform().position().z});
        auto* u = unit->getComponent<kwUnits>();
        if (u && u->isStartPosition && !u->draggable) u->standOn(u->PostionCentre);
    }
}

// A dialog keeps its proportions and shrinks to leave the edges clear in a small window.
void fitDialogs(const Scene& s, engine::Vec2 canvas) {
    for (const Ref& frame : s.dialogFrames) {
        if (!frame) continue;
        const engine::Vec2 size = frame->getComponent<engine::RectTransform>()->sizeDelta;
        const float scale = std::min({1.0f, (canvas.x - 2 * kEdge) / size.x, (canvas.y - 2 * kEdge) / size.y});
        frame->transform().setLocalScale({scale, scale, 1});
    }
}

// What a dialog shows on its dimmed cover: a framed box, or the back cover's bare message.
engine::GameObject* dialogFrameOf(const engine::GameObject& dialog) {
    const engine::GameObject* box = dialog.findChild("DialogBox");
    if (!box) return nullptr;
    engine::GameObject* frame = box->findChild("Frame");
    return frame ? frame : box->findChild("Message");
}

void layout(Scene& s) {
    if (!s.manager || !s.camera || !s.canvas) return;
    GamePlateauManager& m = *s.manager;
    const engine::Vec2 canvas = s.canvas->size();
    fitDialogs(s, canvas);
    const Margins margins = layoutInterface(s, m, canvas);
    const float f = s.canvas->scaleFactor();
    const engine::Vec2 room{std::max(1.0f, (canvas.x - 2 * margins.side) * f),
                            std::max(1.0f, (canvas.y - 2 * margins.band) * f)};
    float pixelsPerUnit = fitScale(room, kBoardHalf);
    if (m.gameState == gameStateEnum::Position) {
        const std::vector<engine::Vec2> wide = parkingOf(s.definition, false);
        const std::vector<engine::Vec2> tall = parkingOf(s.definition, true);
        const float wideScale = fitScale(room, extentWith(m, wide));
        const float tallScale = fitScale(room, extentWith(m, tall));
        park(m, tallScale > wideScale ? tall : wide);
        pixelsPerUnit = std::max(wideScale, tallScale);
    }
    s.camera->orthographicSize = canvas.y * f / (2 * pixelsPerUnit);
}

}  // namespace

void addLayout(Context& ctx, const SoloGameDefinition& definition) {
    if (!ctx.manager || !ctx.camera || !ctx.canvas) return;
    auto& object = engine::createGameObject("BattleLayout");
    auto& watcher = object.addComponent<engine::LayoutOnResize>();
    Scene s{ctx.manager,
            engine::Ref<engine::Camera>(ctx.camera->getComponent<engine::Camera>()),
            engine::Ref<engine::Canvas>(ctx.canvas->getComponent<engine::Canvas>()),
            Ref(engine::GameObject::find("btHelpTuto")),
            ctx.opponent ? ctx.opponent->gear : Ref(),
            {},
            {},
            definition};
    // Found by name: the scene's components register as instances only once the scene starts.
    const engine::GameObject* tutorialObject = engine::GameObject::find("tutorial");
    if (const tutorial* t = tutorialObject ? tutorialObject->getComponent<tutorial>() : nullptr)
        s.tutorialPanels = {t->tuto1, t->tuto2, t->tuto3, t->tuto4, t->tuto5};
    if (ctx.dialogs)
        for (const engine::GameObject* dialog : ctx.dialogs->children())
            if (engine::GameObject* frame = dialogFrameOf(*dialog)) s.dialogFrames.emplace_back(frame);
    watcher.mode = [manager = ctx.manager] { return manager && manager->gameState == gameStateEnum::Position ? 0 : 1; };
    watcher.apply = [s]() mutable { layout(s); };
}

}  // namespace battle_scene
