// The rank-change popup of a battle scene. The rank shown stands in the middle of the stage, on
// a glow; the other insignia waits beside it on the same slider, the lower rank always on the
// left, and the slide brings the new rank into the middle while the arrow, the sparks and the
// stinger tell which way it went.
#include <cstddef>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/RankChange.h"
#include "progression/RankParticles.h"
#include "scenes/BattleSceneParts.h"
#include "scenes/SceneKit.h"
#include "ui/BattleBackKey.h"

namespace battle_scene {

namespace {

const engine::Color kCover{0, 0, 0, 150};
const engine::Color kInk{40, 34, 24, 255};
constexpr float kTitleSize = 48;
constexpr float kSlideSeconds = 0.8f;

using Layout = SoloGameDefinition::RankPopup;

kit::Place centred(engine::Vec2 position, engine::Vec2 size) { return {{0.5f, 0.5f}, position, size}; }

engine::GameObject& area(engine::GameObject& parent, const std::string& name, const kit::Place& place) {
    auto& object = engine::createGameObject(name, &parent);
    object.addComponent<engine::RectTransform>().place(place.anchor, place.position, place.size);
    return object;
}

// A picture that lets the pointer through to the close button.
engine::Image& decoration(engine::GameObject& parent, const std::string& name, const kit::Place& place,
                          const std::string& sprite) {
    auto& picture = kit::image(parent, name, place, sprite);
    picture.raycastTarget = false;
    return picture;
}

engine::GameObject& hidden(engine::GameObject& object) {
    object.setActive(false);
    return object;
}

// Upgrade: the lower rank leaves the middle to the left. Downgrade: it comes back into it.
void addSlides(engine::Animator& slider) {
    engine::AnimationState up{engine::TweenKind::SlideBetween, kSlideSeconds};
    up.to = {-RankChange::kSlideStep, 0};
    engine::AnimationState down = up;
    std::swap(down.from, down.to);
    slider.addState("rankUpgrade", up);
    slider.addState("rankDowngrade", down);
}

engine::GameObject& addSlider(RankChange& rank, engine::GameObject& stage, const Layout& layout) {
    auto& slider = area(stage, "rkImgSlider", centred({0, 0}, layout.insignia));
    auto& animator = slider.addComponent<engine::Animator>();
    addSlides(animator);
    rank.rankSlider.reset(&animator);
    rank.oldRank.reset(&decoration(slider, "oldRank", centred({0, 0}, layout.insignia), "rank_large_0"));
    rank.newRank.reset(
        &decoration(slider, "newRank", centred({RankChange::kSlideStep, 0}, layout.insignia), "rank_large_1"));
    for (int c = 0; c < RankChange::kRankCount; ++c)
        rank.rankImages[static_cast<std::size_t>(c)] = engine::SpriteLibrary::get("rank_large_" + std::to_string(c));
    return hidden(slider);
}

// Sparks rise from under the insignia, or fall from above it.
engine::GameObject& addSparks(engine::GameObject& stage, const std::string& name, const Layout& layout,
                              const std::string& sprite, bool rising) {
    auto& object = kit::fullScreen(stage, name);
    auto& effect = object.addComponent<RankParticles>();
    const float edge = layout.insignia.y / 2;
    effect.origin = {0, rising ? -edge : edge};
    effect.spread = layout.sparks.spread;
    effect.travel = rising ? layout.sparks.travel : -layout.sparks.travel;
    effect.lifetime = layout.sparks.lifetime;
    for (int i = 0; i < layout.sparks.count; ++i)
        effect.sparks.emplace_back(
            &decoration(object, name + std::to_string(i), centred(effect.origin, layout.sparks.size), sprite));
    return hidden(object);
}

void addStage(RankChange& rank, engine::GameObject& frame, const Layout& layout) {
    auto& stage = area(frame, "stage", layout.stage);
    decoration(stage, "glow", centred({0, 0}, layout.glow), "rank_glow");
    rank.rkImgSlider.reset(&addSlider(rank, stage, layout));
    rank.particuleUp.reset(&addSparks(stage, "particuleUp", layout, "rank_spark", true));
    rank.particuleDown.reset(&addSparks(stage, "particuleDown", layout, "rank_ember", false));
    rank.upArrowImg.reset(&hidden(decoration(stage, "upArrowImg", layout.arrow, "rank_arrow_up").gameObject()));
    rank.downArrowImg.reset(&hidden(decoration(stage, "downArrowImg", layout.arrow, "rank_arrow_down").gameObject()));
}

// The popup opens over everything else, so the back key tries its button first.
void addCloseButton(engine::GameObject& frame, const Layout& layout) {
    auto& close = kit::button(frame, "closeRank", layout.close, "button_grey",
                              engine::Engine::current().locale().get("close"), clicking([] {
                                  if (RankChange::Instance) RankChange::Instance->closeRankAnim();
                              }));
    const engine::GameObject* keyObject = engine::GameObject::find("BattleBackKey");
    if (auto* key = keyObject ? keyObject->getComponent<BattleBackKey>() : nullptr)
        key->closingButtons.emplace(key->closingButtons.begin(), close);
}

}  // namespace

void addRankPopup(Context& ctx, const Layout& layout) {
    if (!ctx.dialogs) return;
    auto& root = kit::fullScreen(*ctx.dialogs, "RankChange");
    auto& rank = root.addComponent<RankChange>();
    // Named and framed like the dialogs, so that it shrinks with them in a small window.
    auto& cover = kit::fullScreen(root, "DialogBox");
    cover.addComponent<engine::Image>().color = kCover;
    auto& frame = kit::image(cover, "Frame", centred({0, 0}, layout.frame), "dialog_panel").gameObject();
    kit::label(frame, "title", layout.title, engine::Engine::current().locale().get("rankChanged"), kTitleSize, kInk)
        .bold = true;
    addStage(rank, frame, layout);
    addCloseButton(frame, layout);
    rank.popup.reset(&hidden(cover));
}

}  // namespace battle_scene
