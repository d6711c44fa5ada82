/*
 * Runs the rank popup as a chain of delayed calls made by name. upRank() and downRank() both go
 * through open(), which sets the insignia, records the direction in ShowAnimation and schedules
 * the first steps; prepareAnim() then schedules the slide and the closing. The names are bound in
 * awake(), which has to run before a change is announced. closeRankAnim() ends the chain, whether
 * its timer or a caller reaches it first.
 */
#include "progression/RankChange.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>

#include "platform/core/Singleton.h"
#include "platform/ui/RectTransform.h"
#include "ui/sound/soundManager.h"

namespace {

void show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

// A UI object stands where its rectangle is anchored; any other object at its local position.
void placeAtX(engine::GameObject& object, float x) {
    if (auto* rt = object.getComponent<engine::RectTransform>())
        rt->anchoredPosition = {x, 0};
    else
        object.transform().setLocalPosition({x, 0, 0});
}

void playSound(soundManager::Sound soundManager::*sound) {
    if (soundManager* sounds = soundManager::Instance.get()) sounds->playFXSound(sounds->*sound);
}

}  // namespace

void RankChange::awake() {
    engine::registerNewest(RankChange::Instance, *this);
    bindInvokable("prepareAnim", &RankChange::prepareAnim);
    bindInvokable("playRankAnim", &RankChange::playRankAnim);
    bindInvokable("showParticulesUP", &RankChange::showParticulesUP);
    bindInvokable("showParticulesDown", &RankChange::showParticulesDown);
    bindInvokable("closeRankAnim", &RankChange::closeRankAnim);
}

// Clamps the coefficient into the array, so -1 gives the first insignia and 9 the last.
const engine::Sprite& RankChange::insignia(int coef) const {
    return rankImages[static_cast<std::size_t>(std::clamp(coef, 0, kRankCount - 1))];
}

void RankChange::upRank(int oldrank, int newrank) {
    spdlog::info("oldrank: {} | newrank: {}", oldrank, newrank);
    open(oldrank, newrank, rankAnimationEnum::rankUpgrade, 0, "showParticulesUP");
}

// Passes the ranks in swapped order so the lower one stays on the left. Going from 3 to 2 puts
// insignia 2 in oldRank and 3 in newRank, with the slider starting at -410 instead of 0.
void RankChange::downRank(int oldrank, int newrank) {
    spdlog::info("oldrank: {} | newrank: {}", oldrank, newrank);
    open(newrank, oldrank, rankAnimationEnum::rankDowngrade, -kSlideStep, "showParticulesDown");
}

void RankChange::open(int lower, int higher, rankAnimationEnum animation, float sliderX, const char* particles) {
    if (oldRank) oldRank->sprite = insignia(lower);
    if (newRank) newRank->sprite = insignia(higher);
    ShowAnimation = animation;
    if (rkImgSlider) placeAtX(*rkImgSlider, sliderX);
    invoke("prepareAnim", 0.75);
    invoke(particles, 1.25);
    // Over whatever else the scene shows at that moment (the end-of-match screen).
    gameObject().setAsLastSibling();
    show(popup, true);
}

void RankChange::prepareAnim() {
    show(rkImgSlider, true);
    // Both delays count from this call, itself 0.75 s after open(): 0.75 + 0.5 gives the slide at
    // 1.25 s, and 0.75 + 5.5 the closing at 6.25 s.
    invoke("playRankAnim", 0.5);
    invoke("closeRankAnim", 5.5);
}

void RankChange::playRankAnim() {
    if (!rankSlider || ShowAnimation == rankAnimationEnum::None) return;
    rankSlider->play(ShowAnimation == rankAnimationEnum::rankDowngrade ? "rankDowngrade" : "rankUpgrade");
}

void RankChange::showParticulesUP() {
    playSound(&soundManager::rankUpgrade);
    show(upArrowImg, true);
    show(particuleUp, true);
}

void RankChange::showParticulesDown() {
    playSound(&soundManager::rankDowngrade);
    show(downArrowImg, true);
    show(particuleDown, true);
}

void RankChange::closeRankAnim() {
    // Pending steps are cancelled as well as the objects hidden: a popup closed at 0.9 s would
    // otherwise still show its arrow and play its sound at 1.25 s.
    for (const char* name : {"prepareAnim", "showParticulesUP", "showParticulesDown", "playRankAnim", "closeRankAnim"})
        cancelInvoke(name);
    for (const auto* object : {&particuleUp, &particuleDown, &rkImgSlider, &upArrowImg, &downArrowImg, &popup})
        show(*object, false);
}
