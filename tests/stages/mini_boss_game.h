#pragma once
// A mini-boss fight in the assembled "Idle" field (the game's own templates, layout and
// interface), on a planted save, for the tests of the fight, its display and its arena.

#include <cstdint>
#include <string>

#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/services/random.h"
#include "engine/ui/button.h"
#include "stages/mini_boss_general.h"
#include "stages/mini_boss_spawner.h"
#include "support/game_fixture.h"

namespace mini_boss_test {

class MiniBossGame {
public:
    explicit MiniBossGame(std::uint64_t seed = 1) : random(seed) { game.engine.GetServices().random = &random; }

    // Loads "Idle" on `stage`, the highest stage `highest` (at least `stage`), the mini-bosses up
    // to `lastMiniBoss` beaten and the regular laser at `regular`, with patrolling heroes, and
    // runs the first frame. On an unbeaten mini-boss stage the fight starts in that frame. With
    // `patrol` false the heroes stand where they were made, as before a new game's first drag.
    void Start(int stage, int lastMiniBoss, int regular = 1, int highest = 0, bool patrol = true) {
        game.store.SetInt("globalStage", stage);
        game.store.SetInt("globalMaxStage", highest > stage ? highest : stage);
        game.store.SetInt("lastMiniBossStage", lastMiniBoss);
        game.store.SetInt("regular", regular);
        game.store.SetInt("SwipeLaserGuide", patrol ? 1 : 0);
        game.store.Flush();
        game.StartIdle();
    }
    // Takes the heroes off the field, so only the test hits the mini-boss.
    void SilenceHeroes() {
        if (engine::GameObject* heroes = game.engine.Find("LaserManager")) heroes->SetActive(false);
    }

    [[nodiscard]] Global& G() const { return *Global::instance; }
    [[nodiscard]] MiniBossSpawner& Spawner() const { return *game.engine.FindObjectOfType<MiniBossSpawner>(); }
    [[nodiscard]] engine::GameObject* Boss() const { return Spawner().MiniBoss(); }
    [[nodiscard]] MiniBossGeneral* General() const {
        engine::GameObject* boss = Boss();
        return boss != nullptr ? boss->GetComponent<MiniBossGeneral>() : nullptr;
    }
    [[nodiscard]] engine::GameObject* Find(const std::string& path) const { return game.engine.Find(path); }
    // Presses a box of the stage strip ("Prev", "Current", "Next") through its button.
    bool Press(const std::string& box) const {
        engine::GameObject* object = Find("Canvas/SafeArea/Strip/" + box);
        return object != nullptr && object->GetComponent<engine::Button>()->Click();
    }

    void RunFrames(int frames) { game.engine.RunFrames(frames); }

    test_support::GameFixture game{scenes::IdleContent::Full};
    engine::SeededRandom random;
};

}  // namespace mini_boss_test
