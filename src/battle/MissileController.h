#pragma once
// The guided missile of the missile cards: flies nose first while turning toward its cell,
// strikes when it touches the cell, and hides itself a little later.
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

class GamePlateauManager;

class MissileController : public engine::Component {
public:
    engine::Ref<GamePlateauManager> plateau;  // the scene's battle manager when not set
    float movingSpeed = 20.0f;
    float rotatingSpeed = 9.0f;
    engine::Ref<engine::Rigidbody2D> rigid;
    engine::Ref<engine::GameObject> tile;  // the cell aimed at; null once struck
    engine::Ref<engine::SpriteRenderer> rend;

    void awake() override;
    void start() override;
    void onEnable() override;
    void fixedUpdate() override;
    void onTriggerEnter2D(engine::Collider2D& other) override;

    void desactive();

    static constexpr double kHideDelay = 3.0;

private:
    void takeAim();
    void strike(engine::GameObject& cell);
};
