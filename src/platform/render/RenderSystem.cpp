/*
 * Builds a frame from the enabled sprites: they are sorted back to front, turned into screen
 * rectangles, culled, and split into the ground and the rest. The ground is redrawn only when a
 * hash of its draws changes or the renderer has no kept picture; the rest and the passes are drawn
 * over it each frame. Cameras and sprites are held as plain pointers, so they must be removed
 * before they are destroyed. Their lists stay in creation order, which the binary search on
 * insertion and the choice of main camera rely on.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

namespace {

// The sprite turns about its pivot while the renderer turns about the rectangle's centre, so
// the centre is placed where the turn about the pivot puts it.
SpriteDraw toScreen(const SpriteRenderer& sprite, const Camera& camera) {
    const Vec2 size = sprite.worldSize();
    const Vec2 pivot = sprite.drawnPivot();
    const Vec3 position = sprite.transform().position();
    const float angle = sprite.transform().worldRotationZ();
    // The way from the pivot to the rectangle's centre, turned with the sprite. A 2 by 4 sprite
    // with pivot (0.5, 0) has its centre at (0, 2) from the pivot; a quarter turn
    // counter-clockwise moves it to (-2, 0).
    const Vec2 offset = rotate({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y}, angle);
    const Vec3 centre{position.x + offset.x, position.y + offset.y, position.z};

    const Vec2 screen = camera.worldToScreenPoint(centre);
    const float upp = camera.unitsPerPixel();
    const float w = size.x / upp, h = size.y / upp;
    SpriteDraw draw;
    draw.sprite = SpriteLibrary::drawnId(sprite.sprite);
    draw.dst = {screen.x - w * 0.5f, screen.y - h * 0.5f, w, h};
    // Counter-clockwise in the world stays counter-clockwise to the viewer: negative on screen.
    draw.rotationDegrees = -angle;
    draw.flipX = sprite.drawnFlipX();
    draw.flipY = sprite.drawnFlipY();
    draw.tint = sprite.color;
    return draw;
}

bool isOnScreen(const SpriteDraw& draw, Vec2 screen) {
    // Tests the upright box around the turned rectangle: 100 by 20 at 90 degrees has half extents
    // of 10 and 50. A box that just touches the screen's edge counts as visible.
    const float c = std::abs(std::cos(draw.rotationDegrees * kDegToRad));
    const float s = std::abs(std::sin(draw.rotationDegrees * kDegToRad));
    const float halfW = (c * draw.dst.w + s * draw.dst.h) * 0.5f;
    const float halfH = (s * draw.dst.w + c * draw.dst.h) * 0.5f;
    const float cx = draw.dst.x + draw.dst.w * 0.5f, cy = draw.dst.y + draw.dst.h * 0.5f;
    return cx + halfW >= 0 && cx - halfW <= screen.x && cy + halfH >= 0 && cy - halfH <= screen.y;
}

// Back to front: lower sorting order first, then further away (larger z), then creation order.
template <class Placed>
bool drawnBefore(const Placed& a, const Placed& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;
    if (a.sceneRank != b.sceneRank) return a.sceneRank < b.sceneRank;
    // The stamp settles the last ties, which std::sort, not being stable, could otherwise order
    // differently from frame to frame.
    return a.created < b.created;
}

// Creation order within a sorted list, so that a re-enabled object keeps its place.
template <class T>
void insertByCreation(std::vector<T*>& list, T& item) {
    // Adding an item twice leaves one entry, so a sprite isn't drawn twice.
    if (std::find(list.begin(), list.end(), &item) != list.end()) return;
    const auto at = std::upper_bound(list.begin(), list.end(), &item,
                                     [](const T* a, const T* b) { return a->creationStamp() < b->creationStamp(); });
    list.insert(at, &item);
}

}  // namespace

RenderSystem::RenderSystem(const std::string& assetDir) { sprites_.load(assetDir); }
RenderSystem::~RenderSystem() = default;

void RenderSystem::addPass(std::unique_ptr<RenderPass> pass) { passes_.push_back(std::move(pass)); }

void RenderSystem::addCamera(Camera& camera) { insertByCreation(cameras_, camera); }
void RenderSystem::removeCamera(Camera& camera) { std::erase(cameras_, &camera); }
void RenderSystem::addSprite(SpriteRenderer& sprite) { insertByCreation(renderers_, sprite); }
void RenderSystem::removeSprite(SpriteRenderer& sprite) { std::erase(renderers_, &sprite); }

Camera* RenderSystem::mainCamera() const {
    // Tags are read at each call, so a changed tag counts from the next frame on.
    for (Camera* cam : cameras_)
        if (cam->gameObject().tag() == "MainCamera") return cam;
    return cameras_.empty() ? nullptr : cameras_.front();
}

namespace {

// A fingerprint of what the ground shows: every drawn field of its sprites and the clear.
std::uint64_t groundKey(const std::vector<SpriteDraw>& ground, Color clear, Vec2 screen) {
    std::uint64_t key = 1469598103934665603ull;
    // Multiplying after each xor makes the order of the values count, so two overlapping sprites
    // that swap places in the draw order change the key as well.
    auto mix = [&key](std::uint64_t v) { key = (key ^ v) * 1099511628211ull; };
    // The raw bits are mixed, so that even the smallest change of a float reaches the key; a
    // conversion to an integer would lose fractions.
    auto bits = [](float f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return static_cast<std::uint64_t>(u);
    };
    auto colour = [](Color c) {
        return std::uint64_t{c.r} | std::uint64_t{c.g} << 8 | std::uint64_t{c.b} << 16 | std::uint64_t{c.a} << 24;
    };
    mix(colour(clear));
    mix(bits(screen.x));
    mix(bits(screen.y));
    for (const SpriteDraw& d : ground) {
        mix(d.sprite);
        for (float f : {d.dst.x, d.dst.y, d.dst.w, d.dst.h, d.rotationDegrees}) mix(bits(f));
        // The colour fills the low 32 bits, so the flips go into bits 32 and 33. The fill fields
        // are left out because toScreen never sets them; ground draws that used them would need
        // them mixed in here.
        mix(colour(d.tint) ^ (std::uint64_t{d.flipX} << 32) ^ (std::uint64_t{d.flipY} << 33));
    }
    return key;
}

}  // namespace

void RenderSystem::collectSprites(SceneManager& scenes) {
    const Scene* persistent = &scenes.persistentScene();
    placed_.clear();
    for (const SpriteRenderer* s : renderers_)
        if (s->sprite.valid())
            placed_.push_back({s->sortingOrder, s->transform().position().z,
                               &s->gameObject().scene() == persistent ? 0 : 1, s->creationStamp(), s});
    std::sort(placed_.begin(), placed_.end(), drawnBefore<Placed>);
}

void RenderSystem::drawGround(Renderer& renderer, Color clear, Vec2 screen) {
    const std::uint64_t key = groundKey(ground_, clear, screen);
    // The order of the two tests matters: drawGround puts the kept picture on screen, so it may be
    // called only once the key shows that picture to be current. A renderer that keeps nothing
    // returns false and gets the full drawing each time.
    if (key == groundKey_ && renderer.drawGround()) return;
    renderer.beginGround(clear);
    for (const SpriteDraw& draw : ground_) renderer.drawSprite(draw);
    renderer.endGround();
    groundKey_ = key;
}

void RenderSystem::render(SceneManager& scenes, Renderer& renderer) {
    const Camera* camera = mainCamera();
    // Without a camera the frame is still cleared, to black, and the passes still draw.
    const Color clear = camera ? camera->backgroundColor : Color::black();
    const Vec2 screen = renderer.outputSize();
    ground_.clear();
    rest_.clear();
    if (camera) {
        collectSprites(scenes);
        // The list is sorted by sorting order first, so the ground sprites come before all others,
        // and splitting it in two doesn't change what covers what.
        for (const Placed& p : placed_) {
            const SpriteDraw draw = toScreen(*p.sprite, *camera);
            // Culling before the key is made means that a ground sprite moving about off screen
            // causes no redraw.
            if (draw.dst.w <= 0 || draw.dst.h <= 0 || !isOnScreen(draw, screen)) continue;
            (p.sortingOrder <= kGroundOrder ? ground_ : rest_).push_back(draw);
        }
    }
    // Must come first, even with no ground sprites: it clears or covers the whole output.
    drawGround(renderer, clear, screen);
    for (const SpriteDraw& draw : rest_) renderer.drawSprite(draw);
    for (const auto& pass : passes_) pass->draw(scenes, renderer);
    renderer.endFrame();
}

}  // namespace engine
