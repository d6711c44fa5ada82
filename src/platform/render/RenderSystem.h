#pragma once
// Draws a frame: world sprites back to front under the main camera, then the passes over them
// (the UI). Owns what one engine draws with: its sprite manifest, its cameras, its enabled
// sprite renderers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderPass.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteManifest.h"

namespace engine {

class SceneManager;
class Camera;
class SpriteRenderer;

class RenderSystem {
public:
    // Loads the art manifest of the asset folder, so sprites resolve while scenes are built.
    explicit RenderSystem(const std::string& assetDir);
    ~RenderSystem();
    void render(SceneManager& scenes, Renderer& renderer);

    // Sprites at or below this sorting order are the ground, kept between frames while unchanged.
    static constexpr int kGroundOrder = 0;

    SpriteManifest& sprites() { return sprites_; }

    // Passes run after the world sprites, in the order added.
    void addPass(std::unique_ptr<RenderPass> pass);
    template <class T>
    T* findPass() const {
        for (const auto& p : passes_)
            if (auto* t = dynamic_cast<T*>(p.get())) return t;
        return nullptr;
    }

    // Enabled cameras and sprite renderers register themselves while they are enabled.
    void addCamera(Camera& camera);
    void removeCamera(Camera& camera);
    // The first camera tagged "MainCamera", else the first camera, by creation; null when none.
    Camera* mainCamera() const;
    void addSprite(SpriteRenderer& sprite);
    void removeSprite(SpriteRenderer& sprite);

private:
    struct Placed {
        int sortingOrder;
        float z;
        int sceneRank;  // the persistent scene draws before the active one on ties
        std::uint64_t created;
        const SpriteRenderer* sprite;
    };
    void collectSprites(SceneManager& scenes);
    void drawGround(Renderer& renderer, Color clear, Vec2 screen);

    SpriteManifest sprites_;
    std::vector<std::unique_ptr<RenderPass>> passes_;
    std::vector<Camera*> cameras_;
    std::vector<SpriteRenderer*> renderers_;
    // Kept between frames so that a frame allocates nothing.
    std::vector<Placed> placed_;
    std::vector<SpriteDraw> ground_, rest_;
    std::uint64_t groundKey_ = 0;  // what the kept ground shows
};

}  // namespace engine
