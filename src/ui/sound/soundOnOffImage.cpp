/*
 * Picks the sprite from the shared muteState; every value but "off" shows onSound.
 */
#include "ui/sound/soundOnOffImage.h"

#include "platform/ui/Image.h"
#include "records/PersistentManagerScript.h"

void soundOnOffImage::update() {
    auto* image = getComponent<engine::Image>();
    if (!image) return;
    image->sprite = PersistentManagerScript::get().muteState == "off" ? offSound : onSound;
}
