// The landing of a shot and the big explosion of a bomb: the manager's effect operations.
#include <spdlog/spdlog.h>

#include "battle/CameraShake.h"
#include "battle/GamePlateauManager.h"
#include "battle/kwCase.h"
#include "platform/core/Template.h"
#include "ui/sound/soundManager.h"

namespace {

// Effects sit just in front of their cell.
constexpr engine::Vec3 kEffectOffset{0.1f, 0.0f, -7.0f};
constexpr float kShakeDuration = 0.15f;
constexpr float kShakeMagnitude = 0.2f;

void attachEffect(const engine::Template& effect, engine::GameObject& cell) {
    if (!effect) return;
    engine::GameObject& made = effect.instantiate(&cell);
    made.transform().setLocalPosition(kEffectOffset);
}

void playEffectSound(const soundManager::Sound soundManager::*sound) {
    if (soundManager* sounds = soundManager::Instance.get()) sounds->playFXSound(sounds->*sound);
}

}  // namespace

void GamePlateauManager::exploseAndBlastMark() {
    engine::GameObject* cell = isTile.get();
    if (!cell) {
        // Nothing to paint, but the attack must not stay locked.
        spdlog::warn("A shell landed with no cell under attack");
        ReleaseInofenssiveCardTile();
        return;
    }
    if (CaseUnitHit) {
        playEffectSound(&soundManager::exphit);
        attachEffect(smokeHit, *cell);
        if (lastShotIsDestroyed && cameraShake)
            cameraShake->startCoroutine(cameraShake->Shake(kShakeDuration, kShakeMagnitude));
    } else {
        playEffectSound(&soundManager::expongrass);
    }
    attachEffect(CaseUnitHit ? explosion_smoke : explosion_land, *cell);
    kwCase* square = cell->getComponent<kwCase>();
    if (engine::SpriteRenderer* renderer = square ? square->renderer() : nullptr)
        renderer->sprite = CaseUnitHit ? caseBlastMarkHit : caseBlastMark;
    ReleaseTile(*cell);
}

void GamePlateauManager::BigExplosion(engine::GameObject& tile) {
    playEffectSound(&soundManager::exphit);
    attachEffect(BigExplosion_land, tile);
}
