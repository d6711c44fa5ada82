#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiRenderer.h"

namespace engine {

namespace {

// Back to front: lower sorting order first, then further away (larger z), then creation order.
std::vector<const SpriteRenderer*> spritesInDrawOrder(SceneManager& scenes) {
    std::vector<const SpriteRenderer*> sprites;
    scenes.forEachScene([&](Scene& scene) {
        for (Component* c : scene.components()) {
            if (!c->alive() || !c->isActiveAndEnabled()) continue;
            if (const auto* s = dynamic_cast<const SpriteRenderer*>(c); s && s->sprite.valid()) sprites.push_back(s);
        }
    });
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->transform().position().z > b->transform().position().z;
    });
    return sprites;
}

// The sprite turns about its pivot while the renderer turns about the rectangle's centre, so
// the centre is placed where the turn about the pivot puts it.
SpriteDraw toScreen(const SpriteRenderer& sprite, const Camera& camera) {
    const Vec2 size = sprite.worldSize();
    const Vec2 pivot = sprite.drawnPivot();
    const Vec3 position = sprite.transform().position();
    const float angle = sprite.transform().worldRotationZ();
    const Vec2 offset = rotate({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y}, angle);
    const Vec3 centre{position.x + offset.x, position.y + offset.y, position.z};

    const Vec2 screen = camera.worldToScreenPoint(centre);
    const float upp = camera.unitsPerPixel();
    const float w = size.x / upp, h = size.y / upp;
    SpriteDraw draw;
    draw.sprite = sprite.sprite.name;
    draw.dst = {screen.x - w * 0.5f, screen.y - h * 0.5f, w, h};
    // Counter-clockwise in the world stays counter-clockwise to the viewer: negative on screen.
    draw.rotationDegrees = -angle;
    draw.flipX = sprite.drawnFlipX();
    draw.flipY = sprite.drawnFlipY();
    draw.tint = sprite.color;
    return draw;
}

bool isOnScreen(const SpriteDraw& draw, Vec2 screen) {
    const float c = std::abs(std::cos(draw.rotationDegrees * kDegToRad));
    const float s = std::abs(std::sin(draw.rotationDegrees * kDegToRad));
    const float halfW = (c * draw.dst.w + s * draw.dst.h) * 0.5f;
    const float halfH = (s * draw.dst.w + c * draw.dst.h) * 0.5f;
    const float cx = draw.dst.x + draw.dst.w * 0.5f, cy = draw.dst.y + draw.dst.h * 0.5f;
    return cx + halfW >= 0 && cx - halfW <= screen.x && cy + halfH >= 0 && cy - halfH <= screen.y;
}

}  // namespace

RenderSystem::RenderSystem(std::string assetDir) { SpriteLibrary::load(assetDir); }

namespace {

// A fingerprint of what the ground shows: every drawn field of its sprites and the clear.
std::uint64_t groundKey(const std::vector<SpriteDraw>& ground, Color clear, Vec2 screen) {
    std::uint64_t key = 1469598103934665603ull;
    auto mix = [&key](std::uint64_t v) { key = (key ^ v) * 1099511628211ull; };
    auto bits = [](float f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return static_cast<std::uint64_t>(u);
    };
    auto colour = [](Color c) { return std::uint64_t{c.r} | std::uint64_t{c.g} << 8 | std::uint64_t{c.b} << 16 | std::uint64_t{c.a} << 24; };
    mix(colour(clear));
    mix(bits(screen.x));
    mix(bits(screen.y));
    for (const SpriteDraw& d : ground) {
        mix(std::hash<std::string>()(d.sprite));
        for (float f : {d.dst.x, d.dst.y, d.dst.w, d.dst.h, d.rotationDegrees}) mix(bits(f));
        mix(colour(d.tint) ^ (std::uint64_t{d.flipX} << 32) ^ (std::uint64_t{d.flipY} << 33));
    }
    return key;
}

}  // namespace

void RenderSystem::render(SceneManager& scenes, Renderer& renderer) {
    const Camera* camera = Camera::main();
    const Color clear = camera ? camera->backgroundColor : Color::black();
    const Vec2 screen = renderer.outputSize();
    std::vector<SpriteDraw> ground, rest;
    if (camera) {
        for (const SpriteRenderer* sprite : spritesInDrawOrder(scenes)) {
            SpriteDraw draw = toScreen(*sprite, *camera);
            if (draw.dst.w <= 0 || draw.dst.h <= 0 || !isOnScreen(draw, screen)) continue;
            (sprite->sortingOrder <= kGroundOrder ? ground : rest).push_back(std::move(draw));
        }
    }
    const std::uint64_t key = groundKey(ground, clear, screen);
    if (key != groundKey_ || !renderer.drawGround()) {
        renderer.beginGround(clear);
        for (const SpriteDraw& draw : ground) renderer.drawSprite(draw);
        renderer.endGround();
        groundKey_ = key;
    }
    for (const SpriteDraw& draw : rest) renderer.drawSprite(draw);
    drawCanvases(scenes, renderer);
    renderer.endFrame();
}

}  // namespace engine
