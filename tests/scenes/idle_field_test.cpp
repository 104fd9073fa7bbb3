// The authored "Idle" field played headless in-process: its runs repeat exactly for a seed and
// differ between seeds, and the first key ball opens stage 2.

#include <gtest/gtest.h>


#include "core/global.h"
#include "field/rock.h"
#include "support/game_fixture.h"

namespace {

using test_support::GameFixture;

// A headless game of the whole field with seeded random numbers.
class FieldRun {
public:
    explicit FieldRun(std::uint64_t seed) : game(scenes::IdleContent::Full), random(seed) {
        game.engine.GetServices().random = &random;
        game.StartIdle();
    }
    // FNV-1a over every object's name and exact position, the money and the stages.
    std::uint64_t Hash() {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void* data, std::size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        };
        for (engine::GameObject* object : game.engine.AllObjects()) {
            mix(object->Name().data(), object->Name().size());
            const engine::Vec3 p = object->Position();
            mix(&p, sizeof p);
        }
        const std::string money = ToDecimal(Global::instance->money);
        mix(money.data(), money.size());
        mix(&Global::instance->globalStage, sizeof(int));
        mix(&Global::instance->globalMaxStage, sizeof(int));
        return h;
    }
    GameFixture game;
    engine::SeededRandom random;
};

TEST(IdleField, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
    constexpr int kFrames = 60 * 45;
    std::uint64_t hashes[3];
    const std::uint64_t seeds[3] = {11, 11, 12};
    for (int i = 0; i < 3; ++i) {
        FieldRun run(seeds[i]);
        run.game.engine.RunFrames(kFrames);
        EXPECT_GT(Global::instance->money, 0) << "coins are banked";
        hashes[i] = run.Hash();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_NE(hashes[0], hashes[2]);
}

TEST(IdleField, TheFirstKeyBallComesAndOpensStageTwo) {
    FieldRun run(3);
    engine::Engine& e = run.game.engine;
    Global::instance->SwipeLaserGuide = true;  // the heroes patrol, as after the first drag
    bool keySeen = false;
    std::int64_t stageTwoFrame = -1;
    for (int frame = 0; frame < 60 * 240 && stageTwoFrame < 0; ++frame) {
        e.RunFrame();
        for (Rock* rock : e.FindObjectsOfType<Rock>()) keySeen = keySeen || rock->isKey;
        if (Global::instance->globalStage == 2) stageTwoFrame = e.GetTime().FrameCount();
    }
    EXPECT_TRUE(keySeen);
    ASSERT_GT(stageTwoFrame, 0) << "no stage 2 within four minutes of game time";
    EXPECT_EQ(Global::instance->globalMaxStage, 2);
    EXPECT_GT(Global::instance->money, 0);
    RecordProperty("seconds_to_stage_two", std::to_string(static_cast<double>(stageTwoFrame) / 60.0));
    std::printf("first key ball opened stage 2 after %.1f s of game time\n", static_cast<double>(stageTwoFrame) / 60.0);
}

}  // namespace
