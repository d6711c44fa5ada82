/*
 * Builds a plain screen with a camera, a title and a blinking note in the current language, then
 * adds the Interlude component.
 */
#include "scenes/RestartIntermediateScene.h"

#include "network/Interlude.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "ui/textblink.h"

namespace {

const engine::Color kBackground{40, 64, 96, 255};

// Looked up once while the scene is built; the labels keep the resulting text.
std::string phrase(const char* name) { return engine::Engine::current().locale().get(name); }

}  // namespace

void buildRestartIntermediateScene(engine::Scene&) {
    auto& camera = engine::createGameObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<engine::Camera>().backgroundColor = kBackground;
    auto& canvas = kit::canvas("RematchCanvas", 0);
    // Measured from the window's centre, the title spans 30 to 150 above it and the note reaches
    // from it to 80 below, which leaves a gap of 30.
    auto& title = kit::label(canvas, "rematchTitle", {{0.5f, 0.5f}, {0, 90}, {900, 120}}, phrase("rematchTitle"), 84);
    title.bold = true;
    auto& note =
        kit::label(canvas, "rematchNote", {{0.5f, 0.5f}, {0, -40}, {900, 80}}, phrase("rematchReconnecting"), 40);
    auto& blink = note.gameObject().addComponent<textblink>();
    blink.thetext = &note;
    blink.colorOne = engine::Color::white();
    blink.colorTwo = engine::Color{255, 214, 90, 255};
    blink.duration = 1.2f;
    engine::createGameObject("Interlude").addComponent<Interlude>();
}
