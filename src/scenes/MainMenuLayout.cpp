// The background keeps its proportions and covers the window; the title keeps inside the
// window's width and below the background's clouds; the level buttons stand in a row where
// they fit, else in a column, under the level prompt.
#include "scenes/MainMenuLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutOnResize.h"
#include "platform/ui/RectTransform.h"
#include "scenes/MainMenuDefinition.h"

namespace {

constexpr float kEdge = 22;       // reference pixels kept clear at the window's edges
constexpr float kGap = 12;        // below the clouds and below the title
constexpr float kColumnGap = 28;  // between level buttons stacked in a column

using Ref = engine::Ref<engine::GameObject>;

struct Menu {
    engine::Ref<engine::Canvas> canvas;
    Ref background, title, chooseLevel;
    std::array<Ref, 3> levels;
    MainMenuDefinition definition;
};

// Positions are from the canvas's centre, y up.
void put(const Ref& object, engine::Vec2 centre, engine::Vec2 size) {
    if (auto* rt = object ? object->getComponent<engine::RectTransform>() : nullptr)
        rt->place({0.5f, 0.5f}, centre, size);
}

// Returns the background's scale.
float coverWithBackground(const Menu& m, engine::Vec2 canvas) {
    const engine::Vec2 art = m.definition.backgroundImage.size;
    const float scale = std::max(canvas.x / art.x, canvas.y / art.y);
    put(m.background, {0, 0}, art * scale);
    return scale;
}

float levelsHeight(const MainMenuDefinition& d, bool inRow) {
    const float h = d.levelButtons.first.size.y;
    return inRow ? h : 3 * h + 2 * kColumnGap;
}

void layoutLevels(const Menu& m, float top, bool inRow) {
    const kit::Place& first = m.definition.levelButtons.first;
    const float h = first.size.y;
    for (std::size_t i = 0; i < m.levels.size(); ++i) {
        const float n = static_cast<float>(i);
        const engine::Vec2 centre =
            inRow ? engine::Vec2{(n - 1) * std::fabs(m.definition.levelButtons.step.x), top - h / 2}
                  : engine::Vec2{0, top - h / 2 - n * (h + kColumnGap)};
        put(m.levels[i], centre, first.size);
    }
}

// The top of the title: where the data puts it, moved down below the clouds, but up again as
// far as what goes under it needs; inside the window comes first.
float titleTop(const MainMenuDefinition& d, engine::Vec2 canvas, float artScale, float below, float titleH) {
    const float half = canvas.y / 2;
    const kit::Place& t = d.title;
    const float preferred = (t.anchor.y - 0.5f) * canvas.y + t.position.y + t.size.y / 2;
    const float clouds = (d.backgroundImage.size.y / 2 - d.cloudsBottom) * artScale;
    const float lowest = -half + kEdge + below + kGap + titleH;
    return std::min(std::max(std::min(preferred, clouds - kGap), lowest), half - kEdge);
}

void layout(const Menu& m) {
    if (!m.canvas) return;
    const MainMenuDefinition& d = m.definition;
    const engine::Vec2 canvas = m.canvas->size();
    const float width = canvas.x - 2 * kEdge;
    const float artScale = coverWithBackground(m, canvas);

    const kit::Place& first = d.levelButtons.first;
    const bool inRow = 2 * std::fabs(d.levelButtons.step.x) + first.size.x <= width;
    const float promptH = d.chooseLevel.size.y;
    // The data's gap between the prompt and the buttons, narrowed in a very low window.
    const float levelsH = levelsHeight(d, inRow);
    // A title banner narrowed by the window grows taller, so that the title can take two lines.
    const float titleW = std::min(d.title.size.x, width);
    const float titleH = titleW < 0.75f * d.title.size.x ? 1.5f * d.title.size.y : d.title.size.y;
    const float spare = canvas.y - 2 * kEdge - titleH - kGap - promptH - levelsH;
    const float promptGap =
        std::clamp(spare, kGap, d.chooseLevel.position.y - promptH / 2 - (first.position.y + first.size.y / 2));
    const float blockH = promptH + promptGap + levelsH;

    const float top = titleTop(d, canvas, artScale, blockH, titleH);
    put(m.title, {0, top - titleH / 2}, {titleW, titleH});
    // The prompt where the data puts it, moved down under the title or up off the bottom edge.
    float blockTop = std::min(d.chooseLevel.position.y + promptH / 2, top - titleH - kGap);
    blockTop = std::max(blockTop, -canvas.y / 2 + kEdge + blockH);
    put(m.chooseLevel, {0, blockTop - promptH / 2}, {std::min(d.chooseLevel.size.x, width), promptH});
    layoutLevels(m, blockTop - promptH - promptGap, inRow);
}

}  // namespace

void addMainMenuLayout(engine::GameObject& canvas, const MainMenuDefinition& definition) {
    Menu m{engine::Ref<engine::Canvas>(canvas.getComponent<engine::Canvas>()),
           Ref(canvas.findChild("background")),
           Ref(canvas.findChild("titleBanner")),
           Ref(canvas.findChild("chooseLevel")),
           {Ref(canvas.findChild("AI_Easy")), Ref(canvas.findChild("AI_Normal")), Ref(canvas.findChild("AI_Hard"))},
           definition};
    auto& watcher = engine::createGameObject("MenuLayout").addComponent<engine::LayoutOnResize>();
    watcher.apply = [m] { layout(m); };
}
