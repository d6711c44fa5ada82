/*
 * Passes sprite queries on to the running engine's art manifest. The manifest is looked up anew at
 * each call, so nothing is kept here and an id means something only to the engine that gave it.
 * With no engine or render system the answers are empty strings, false or kNoSprite.
 */
#include "platform/core/Runtime.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"

namespace engine {

namespace {
SpriteManifest* manifest() {
    RenderSystem* render = Runtime::exists() ? Runtime::current().service<RenderSystem>() : nullptr;
    return render ? &render->sprites() : nullptr;
}
}  // namespace

Sprite SpriteLibrary::get(const std::string& name) {
    if (SpriteManifest* m = manifest()) return m->get(name);
    // The name is kept without an id, so drawnId can still resolve the sprite by name once a
    // manifest is there.
    return name.empty() ? Sprite{} : Sprite{name, {1, 1}, {0.5f, 0.5f}, kNoSprite};
}

bool SpriteLibrary::has(const std::string& name) { return manifest() && manifest()->has(name); }
bool SpriteLibrary::has(SpriteId id) { return manifest() && manifest()->has(id); }

std::string SpriteLibrary::filePath(const std::string& name) {
    return manifest() ? manifest()->filePath(name) : std::string();
}

std::string SpriteLibrary::filePath(SpriteId id) { return manifest() ? manifest()->filePath(id) : std::string(); }

SpriteId SpriteLibrary::drawnId(const Sprite& sprite) {
    if (sprite.id != kNoSprite || !sprite.valid()) return sprite.id;
    return manifest() ? manifest()->idOf(sprite.name) : kNoSprite;
}

std::string SpriteLibrary::nameOf(SpriteId id) { return manifest() ? manifest()->nameOf(id) : std::string(); }

}  // namespace engine
