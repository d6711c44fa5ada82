#pragma once
// The home screen's small battle, playing by itself: a muzzle effect fires now and then (the
// cannon's or the tank's gun kicks back with it), and ground explosions go off at mine spots.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/ui/Animator.h"

class animtankhome : public engine::Component {
public:
    // The muzzle effects; the one at index 1 is the cannon's, every other the tank's.
    std::vector<engine::Ref<engine::GameObject>> explosionFire;
    engine::Ref<engine::GameObject> explosionLand;
    std::vector<engine::Ref<engine::GameObject>> LandMines;
    engine::Ref<engine::Animator> c_Animator, t_Animator;

    // The state each gun's animator plays when it fires.
    static constexpr const char* kFireState = "Fire";
    static constexpr int kCannonEffect = 1;

    void awake() override;
    void start() override;
    // A random muzzle effect fires, unless that one is still showing.
    void fireShell();
    // The ground explosion goes off at a random mine spot.
    void explosionSpam();

private:
    engine::Task hideAfter(engine::Ref<engine::GameObject> effect, double seconds);

    engine::Ref<engine::GameObject> activeFire, activeExplose;
};
