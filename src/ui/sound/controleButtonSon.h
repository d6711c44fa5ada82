#pragma once
// The sound button of a screen that has its own music and effects sources: shows the quick
// mute state and toggles it. A Button on the same object calls OnClick; the pointer passing
// over it scales it up.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/input/PointerHandlers.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

class controleButtonSon : public engine::Component,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler {
public:
    engine::Sprite offSound;
    engine::Sprite onSound;
    bool OnButtonState = false;
    engine::Ref<engine::AudioSource> musicAudio;
    engine::Ref<engine::AudioSource> SfxAudio;

    static constexpr float kHoverScale = 1.2f;
    static constexpr double kShowStateDelay = 0.25;

    void OnClick();
    void OnOver();
    void OnExit();
    // Flips the sources that their settings switched on, and stores the new quick mute state
    // (without writing the store to disk).
    void MuteSound();

    void awake() override;
    void start() override;
    void onPointerEnter(engine::PointerEventData&) override { OnOver(); }
    void onPointerExit(engine::PointerEventData&) override { OnExit(); }

private:
    void showMuteState();
    void showSprite(const engine::Sprite& sprite);
    void setScale(float scale);

    engine::Ref<engine::RectTransform> rt;
};
