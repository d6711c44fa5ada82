#pragma once
// The battle interface and the end-of-match screen. A stand-in until the end-of-match screen
// arrives: it plays the battle's music, and showing the end of the match plays the result's
// stinger and goes back home.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

class GameInterfaceManager : public engine::Component {
public:
    static inline engine::InstanceSlot<GameInterfaceManager> Instance;

    // The in-battle music; heard when music is switched on and the quick mute is off.
    engine::Ref<engine::AudioSource> battleMusic;
    // The music starts a moment after the scene, so its synthesis does not hold up the first frame.
    float musicDelay = 0.5f;

    // The match result to show, written by the player store when it credits the match.
    bool multiPlayerGame = false;
    int clefs = 0, xprc = 0, tune = 0, ud_xprc = 0, ud_tune = 0, nbrDestroyedUnit = 0;

    void awake() override;
    void start() override;

    void showEndGame();

private:
    void startMusic();
};
