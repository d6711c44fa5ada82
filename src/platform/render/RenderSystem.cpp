#include "platform/render/RenderSystem.h"

namespace engine {
RenderSystem::RenderSystem(std::string assetDir) : assetDir_(std::move(assetDir)) {}
void RenderSystem::render(SceneManager&, Renderer&) {}
}  // namespace engine
