/*
 * Builds a small demonstration scene from code: a camera, a board with a unit, a moving shell and
 * a canvas. The shell is made before the canvas because the fire button needs its body. After that
 * the scene runs by itself: the body carries the shell and ShowcaseBounce turns it back at the
 * edges.
 */
#include "scenes/ShowcaseScene.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "scenes/ShowcaseBounce.h"
#include "ui/sound/SoundLibrary.h"

using namespace engine;

namespace {
constexpr int kBoardSide = 4;
constexpr Vec2 kShellVelocity{2.4f, 1.3f};
constexpr float kShellSpin = 140;  // degrees per second
}  // namespace

void ShowcaseScene::build(Scene&) {
    addCamera();
    addBoard();
    addCanvas(addShell());
}

void ShowcaseScene::addCamera() {
    auto& o = createGameObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({0, 0, -10});
    auto& camera = o.addComponent<Camera>();
    camera.orthographicSize = kCameraSize;
    camera.backgroundColor = kBackground;
}

// Cells in an isometric diamond, the nearer ones drawn over the further ones, a unit on top.
void ShowcaseScene::addBoard() {
    auto& board = createGameObject("Board");
    for (int row = 0; row < kBoardSide; ++row) {
        for (int col = 0; col < kBoardSide; ++col) {
            // Row 0, column 0 lands at y = 1.5 and row 3, column 3 at y = -1.5. The same value is
            // used for z, so lower cells are closer to the camera at z = -10 and cover those
            // behind.
            const float y = static_cast<float>(kBoardSide - 1 - row - col) * 0.5f;
            const Vec3 at{static_cast<float>(col - row), y, y};
            kit::sprite("R" + std::to_string(row + 1) + "C" + std::to_string(col + 1),
                        (row + col) % 2 ? "cell_b" : "cell_a", at, 0, &board);
        }
    }
    kit::sprite("TANK", "unit_tank", kUnitPosition, 1);
}

GameObject& ShowcaseScene::addShell() {
    // Starts inside the default bounds of ShowcaseBounce, x from -7 to 7 and y from -4 to 4.
    auto& shell = kit::sprite("Shell", "shell", {-4, -2, 0}, 2);
    auto& body = shell.gameObject().addComponent<Rigidbody2D>();
    body.setVelocity(kShellVelocity);
    body.setAngularVelocity(kShellSpin);
    shell.gameObject().addComponent<ShowcaseBounce>();
    return shell.gameObject();
}

void ShowcaseScene::addCanvas(GameObject& shell) {
    auto& canvas = kit::canvas("Canvas", 0);
    canvas.getComponent<Canvas>()->referenceResolution = kReferenceResolution;
    kit::label(canvas, "Title", {{0.5f, 1}, {0, -90}, {1200, 120}}, "Artillery Battle", 72).bold = true;
    kit::image(canvas, "SoundIcon", {{1, 1}, {-90, -90}, {96, 96}}, "icon_sound_on");

    auto& sound = canvas.addComponent<AudioSource>();
    // The click runs after this function has returned, so it keeps Refs by value and tests them.
    Ref<AudioSource> source(sound);
    Ref<Rigidbody2D> body(shell.getComponent<Rigidbody2D>());
    auto& fire =
        kit::button(canvas, "FireButton", {{0.5f, 0}, kButtonPosition, kButtonSize}, "", "Fire!", [source, body] {
            if (source) source->playOneShot(SoundLibrary::get("shot"));
            // Only the position is set: the shell restarts from the unit with the velocity it had.
            if (body) body->setPosition(kUnitPosition.xy());
        });
    fire.getComponent<Image>()->color = kButtonColor;
}
