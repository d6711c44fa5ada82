#pragma once
// The popup shown when the rank goes up or down: the two insignia (the lower rank on the left),
// a slide between them, an arrow, particles and a stinger. Timeline: popup at 0 s, slider at
// 0.75 s, arrow, particles and sound at 1.25 s, slide at 1.25 s, closed at 6.25 s unless the
// player closes it before.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"

enum class rankAnimationEnum { rankUpgrade = 0, rankDowngrade = 1, None = 2 };

class RankChange : public engine::Component {
public:
    static inline engine::InstanceSlot<RankChange> Instance;
    static constexpr int kRankCount = 6;
    // How far apart the two insignia stand on the slider: its two resting places.
    static constexpr float kSlideStep = 410;

    engine::Ref<engine::GameObject> particuleUp, particuleDown;
    engine::Ref<engine::Image> oldRank, newRank;
    std::array<engine::Sprite, kRankCount> rankImages{};
    engine::Ref<engine::GameObject> popup, upArrowImg, downArrowImg, rkImgSlider;
    engine::Ref<engine::Animator> rankSlider;
    rankAnimationEnum ShowAnimation = rankAnimationEnum::None;

    void awake() override;
    void upRank(int oldrank, int newrank);
    void downRank(int oldrank, int newrank);
    void closeRankAnim();

private:
    void open(int lower, int higher, rankAnimationEnum animation, float sliderX, const char* particles);
    void prepareAnim();
    void playRankAnim();
    void showParticulesUP();
    void showParticulesDown();
    const engine::Sprite& insignia(int coef) const;
};
