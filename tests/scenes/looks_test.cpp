// The game's looks: every sprite name the game uses has one, each a smooth picture of a usable
// size, and the field as it plays asks for no name without a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/render/looks.h"
#include "engine/ui/image.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/sprite_renderer.h"
#include "scenes/looks.h"
#include "support/game_fixture.h"
#include "support/look_check.h"

namespace {

engine::LookRegistry GameLooks() {
    engine::LookRegistry looks;
    scenes::RegisterLooks(looks);
    return looks;
}

TEST(GameLooks, EveryNameTheFieldUsesHasALook) {
    const engine::LookRegistry looks = GameLooks();
    for (const char* name : {"ball", "coin", "diamond", "hero_regular", "hero_crit", "hero_splash", "hero_blaster",
                             "hero_charger", "glow", "nuke", "bullet", "wall", "collector", "funnel", "key", "boom",
                             "hand", "spark", "confetti", "ring", "rounded", "pill", "circle", "lock", "skull", "star"}) {
        EXPECT_TRUE(looks.Paint(name).has_value()) << name;
    }
}

// Something drawn, smooth (partly covered) edges, a clear corner so neighbours in a filtered draw
// never bleed in; the engine's own looks are checked with the engine.
TEST(GameLooks, EachIsASmoothPictureOfAUsableSize) {
    const engine::LookRegistry engineOnly;
    const engine::LookRegistry looks = GameLooks();
    int checked = 0;
    for (const std::string& name : looks.Names()) {
        if (engineOnly.Has(name)) continue;
        SCOPED_TRACE(name);
        ++checked;
        const auto picture = looks.Paint(name);
        ASSERT_TRUE(picture.has_value());
        // "wall" is a panel from edge to edge, to stretch along any wall.
        test_support::ExpectAUsablePicture(*picture, name == "wall");
    }
    EXPECT_GT(checked, 0);
}

// Every sprite the whole field shows (its objects, the interface, the particle effects, the
// hidden popups) over half a minute of play names a look, so none draws as the fallback square.
TEST(GameLooks, TheFieldAtPlayAsksForNoNameWithoutALook) {
    const engine::LookRegistry looks = GameLooks();
    test_support::GameFixture game(scenes::IdleContent::Full);
    game.StartIdle();
    std::set<std::string> used;
    const auto collect = [&] {
        for (const auto* sprite : game.engine.FindObjectsOfType<engine::SpriteRenderer>()) used.insert(sprite->sprite.name);
        for (const auto* image : game.engine.FindObjectsOfType<engine::Image>()) used.insert(image->sprite.name);
        for (const auto* system : game.engine.FindObjectsOfType<engine::ParticleSystem>())
            used.insert(system->settings.sprite.name);
    };
    for (int second = 0; second < 30; ++second) {
        collect();
        game.engine.RunFrames(game.engine.GetTime().TargetFrameRate());
    }
    collect();
    used.erase("");  // an empty sprite draws a plain colour
    EXPECT_GE(used.size(), 5u) << "the field shows sprites at all";
    for (const std::string& name : used) EXPECT_TRUE(looks.Has(name)) << name;
}

}  // namespace
