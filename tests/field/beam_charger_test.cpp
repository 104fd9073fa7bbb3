#include <gtest/gtest.h>

#include "field/hero_fixture.h"

namespace hero_test {
namespace {

class BeamChargerTest : public HeroFixture {
protected:
    // Runs frames until game time reaches `seconds`.
    void RunUntil(double seconds) {
        while (engine().GetTime().TimeSinceStart() < seconds) engine().RunFrame();
    }
    double Now() { return engine().GetTime().TimeSinceStart(); }
};

TEST_F(BeamChargerTest, ChargesFiveSecondsThenShootsTenAndClosesWithinAFewTenths) {
    Player& hero = SpawnHero("charger");
    RecordingTarget& target = SpawnTarget({0.0f, 0.0f});
    // The charger beam's reach and width as its template authors them, before the hero starts.
    engine::GameObject& chargerBeam = *hero.LaserCharger.Get();
    const float reach = chargerBeam.GetComponent<LaserBeam>()->MaxLength;
    const float width = chargerBeam.GetComponent<engine::LineRenderer>()->widthMultiplier;
    ASSERT_GT(reach, 5.5f) << "the target must be in reach";
    const double start = Now();
    engine().RunFrame();
    LaserBeam& beam = *hero.LaserChargerBeam.Get();
    engine::LineRenderer& line = *hero.LaserChargerRenderer.Get();
    engine::GameObject& glow = *hero.LaserChargerCharge.Get();
    EXPECT_FLOAT_EQ(hero.defaultMaxLen, reach);
    EXPECT_FLOAT_EQ(hero.defaultWidth, width);
    EXPECT_FLOAT_EQ(beam.MaxLength, 0.0f);

    RunUntil(start + 4.99);
    EXPECT_TRUE(target.hits.empty());
    EXPECT_FLOAT_EQ(beam.MaxLength, 0.0f);

    double firstHit = -1.0;
    while (firstHit < 0.0 && Now() < start + 6.0) {
        engine().RunFrame();
        if (!target.hits.empty()) firstHit = Now() - start;
    }
    EXPECT_GE(firstHit, 5.0);
    EXPECT_LE(firstHit, 5.3);  // the reach grows to the target within the 0.2 s tween
    RunUntil(start + 5.7);
    EXPECT_FLOAT_EQ(beam.MaxLength, reach);
    EXPECT_NEAR(glow.LocalScale().x, 0.0f, 1e-4f);

    RunUntil(start + 14.9);
    const std::size_t hitsDuringShot = target.hits.size();
    EXPECT_GT(hitsDuringShot, 500u);  // one hit a frame for about ten seconds
    EXPECT_FLOAT_EQ(beam.MaxLength, reach);

    RunUntil(start + 15.0 + 0.6 + 0.05);
    EXPECT_FLOAT_EQ(beam.MaxLength, 0.0f);
    EXPECT_NEAR(line.widthMultiplier, 0.05f, 1e-4f);  // the shot closes to a thin line
    const std::size_t hitsAfterShot = target.hits.size();

    RunUntil(start + 16.0);
    EXPECT_NEAR(glow.LocalScale().x, 50.0f, 1e-3f);
    RunUntil(start + 19.9);  // the next charge
    EXPECT_EQ(target.hits.size(), hitsAfterShot);
    RunUntil(start + 20.5);  // the next shot, with the full width again
    EXPECT_GT(target.hits.size(), hitsAfterShot);
    EXPECT_FLOAT_EQ(line.widthMultiplier, width);
}

}  // namespace
}  // namespace hero_test
