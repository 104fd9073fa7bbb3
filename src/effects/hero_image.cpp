/*
 * Spins the object about local z, scaled by frame time.
 */
#include "effects/hero_image.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void HeroImage::OnUpdate() {
    if (canRotate) Object().Rotate(engine::Vec3{0.0f, 0.0f, speed * GetTime().DeltaTime()});
}
