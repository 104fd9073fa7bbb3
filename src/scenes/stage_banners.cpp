// The banners over the field: the new stage's, with the confetti from the top corners, and the
// mini-boss time-out's.

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/visual/particle_system.h"
#include "scenes/interface_parts.h"
#include "stages/mini_boss_time_out.h"
#include "stages/scale_tween.h"

namespace scenes {

namespace {

// Confetti bursting from one top corner of the field toward its middle, in three colours.
GameObject& Confetti(engine::Engine& e, const char* name, float x, float tiltDegrees) {
    // The three bursts hang under this one root, so a single position, tilt and active flag govern
    // all of them.
    GameObject& root = e.CreateObject(name);
    root.SetPosition(Vec3{x, 6.6f, -0.5f});
    // The tilt takes the sign of x (-35 at -4.1, 35 at 4.1), which makes the two corners mirror
    // each other.
    root.SetLocalRotation(engine::EulerDegrees(Vec3{0.0f, 0.0f, tiltDegrees}));
    const Color colours[] = {{1.0f, 0.35f, 0.45f, 1}, {0.35f, 0.8f, 1.0f, 1}, {1.0f, 0.86f, 0.3f, 1}};
    int i = 0;
    for (const Color& colour : colours) {
        GameObject& burst = e.CreateObject(std::string(name) + "Burst" + std::to_string(i++), &root);
        engine::ParticleSettings settings;
        // Each colour fires once: 16 particles in the burst plus about 17 from 1.2 s at 14 per
        // second, roughly 33, well under the cap of 80.
        settings.duration = 1.2f;
        settings.looping = false;
        settings.emissionRate = 14.0f;
        settings.burstCount = 16;
        settings.startLifetime = 2.2f;
        settings.startSpeed = 7.0f;
        settings.startSize = 0.26f;
        settings.startColor = colour;
        settings.sizeAtDeath = 0.6f;
        // White at both ends, so only the alpha changes and the tint stays with startColor.
        settings.colorOverLifetime = engine::Gradient::Between(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
        settings.gravityModifier = 0.45f;
        settings.shapeRadius = 0.3f;
        settings.spreadDegrees = 50.0f;
        settings.maxParticles = 80;
        settings.sprite = engine::Sprite{"confetti"};
        burst.AddComponent<engine::ParticleSystem>(settings).sortingOrder = 30;
    }
    // Left inactive, so nothing bursts while the scene is built.
    root.SetActive(false);
    return root;
}

}  // namespace

void BuildStageBanners(engine::Engine& e, GameObject& safeArea) {
    GameObject& newStage = CreateElement(safeArea, "NewStageBanner",
                                         RectDef{{0.5f, 0.36f}, {0.5f, 0.36f}, {0.5f, 0.5f}, {0, 0}, {960, 190}});
    AddText(newStage, "Stage 1", 130, kBannerGold).raycastTarget = false;
    // Y runs downward here: anchored to the banner's bottom edge by its own top edge, this line
    // hangs 6 units below it and moves with it.
    GameObject& miniBoss = CreateElement(newStage, "MiniBoss", RectDef{{0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {0, 6}, {960, 100}});
    AddText(miniBoss, "MINI-BOSS AHEAD!", 66, kBannerRed);
    miniBoss.SetActive(false);
    ScaleTween& banner = newStage.AddComponent<ScaleTween>();
    // The confetti roots have no parent, so their coordinates are world units, not canvas units,
    // and hiding the banner does not hide them; the tween reaches them through these handles.
    banner.leftConfetti = Confetti(e, "LeftConfetti", -4.1f, -35.0f).Handle();
    banner.rightConfetti = Confetti(e, "RightConfetti", 4.1f, 35.0f).Handle();
    banner.miniBossText = miniBoss.Handle();

    GameObject& timeOut = CreateElement(safeArea, "TimeOutBanner",
                                        RectDef{{0.5f, 0.36f}, {0.5f, 0.36f}, {0.5f, 0.5f}, {0, 0}, {960, 300}});
    // One text holds both lines: the second is 60% of 120, so 72, and white instead of the
    // banner's red.
    AddText(timeOut, "TIME'S UP!\n<size=60%><color=#FFFFFF>Back one stage</color></size>", 120, kBannerRed).raycastTarget =
        false;
    timeOut.AddComponent<MiniBossTimeOut>();
}

}  // namespace scenes
