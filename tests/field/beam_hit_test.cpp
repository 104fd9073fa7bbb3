/*
 * Drives real frames with a hero's beam pointing up at stationary targets and checks what the beam
 * does to them and to its own looks. Each test spawns a hero, places targets or changes the beam's
 * fields, runs a few frames, then reads the recorded hits, the line's end points, the effects or
 * the materials. Heroes must stand still, because the expected heights are worked out from the
 * beam's fixed muzzle. Frame counts matter: a destroyed object leaves at the end of a frame, and
 * the texture tiling lags one frame behind the measured length.
 */
#include <gtest/gtest.h>

#include "engine/visual/particle_system.h"
#include "field/hero_fixture.h"

namespace hero_test {
namespace {

class BeamHitTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        global().SwipeLaserGuide = false;  // heroes stand still
    }
    // The hero needs a child named "Beam" carrying a LaserBeam, since the lookup is dereferenced
    // unchecked. The reference belongs to that child, so it must not be used once the hero is
    // gone.
    LaserBeam& BeamOf(Player& hero) { return *hero.Object().Find("Beam")->GetComponent<LaserBeam>(); }
    engine::LineRenderer& LineOf(Player& hero) {
        return *hero.Object().Find("Beam")->GetComponent<engine::LineRenderer>();
    }
    // Where the beam of `hero` leaves it (the beam object's height).
    float Muzzle(Player& hero) { return BeamOf(hero).Object().Position().y; }
};

TEST_F(BeamHitTest, OnlyTheFirstTargetOnTheLineIsHit) {
    Player& hero = SpawnHero("regular");
    RecordingTarget& front = SpawnTarget({0.0f, 0.0f});
    // Shares x = 0 with the front target but sits 3 units further up, so the front one covers it;
    // the target at x = 2 is off the line altogether.
    RecordingTarget& behind = SpawnTarget({0.0f, 3.0f});
    RecordingTarget& aside = SpawnTarget({2.0f, 0.0f});
    engine().RunFrames(3);
    ASSERT_EQ(front.hits.size(), 3u);  // no cooldown of its own: one hit every frame
    EXPECT_EQ(front.hits[0].first, global().GetLaserDamage("regular"));
    EXPECT_EQ(front.hits[0].second, "regular");
    EXPECT_TRUE(behind.hits.empty());
    EXPECT_TRUE(aside.hits.empty());
    // Zero queries show that the beam does not even ask a covered target about its cooldown.
    EXPECT_EQ(behind.cooldownQueries, 0);
    // The line ends on the front target's surface.
    EXPECT_NEAR(LineOf(hero).GetPosition(1).y, -0.5f, 1e-3f);
    EXPECT_NEAR(LineOf(hero).GetPosition(0).y, BeamOf(hero).Object().Position().y, 1e-3f);  // from the beam's muzzle

    engine().Destroy(front.Object());
    // Two frames are needed: the front target still exists during the first, so the beam can reach
    // the one behind in the second.
    engine().RunFrames(2);
    EXPECT_FALSE(behind.hits.empty());
}

TEST_F(BeamHitTest, CooldownSkipsTheTargetWithoutComputingDamage) {
    SetLaserLevel("crit", 100);  // every computed hit would be a crit with a number
    SpawnHero("crit");
    RecordingTarget& target = SpawnTarget({0.0f, 0.0f});
    target.cooldown = true;
    engine().RunFrames(5);
    // Being asked proves that the beam reached the target, so the empty hit list comes from the
    // cooldown and not from a miss.
    EXPECT_GT(target.cooldownQueries, 0);
    EXPECT_TRUE(target.hits.empty());
    EXPECT_EQ(CountNamed("CritNumber"), 0);

    target.cooldown = false;
    engine().RunFrame();
    ASSERT_EQ(target.hits.size(), 1u);
    // A crit pays twice the base damage, and the frames skipped before it leave nothing to catch
    // up on: one hit, one number.
    EXPECT_EQ(target.hits[0].first, global().GetLaserDamage("crit") * BigInteger(2));
    EXPECT_EQ(CountNamed("CritNumber"), 1);
}

TEST_F(BeamHitTest, EveryTargetComponentOfTheObjectIsAskedOnItsOwn) {
    SpawnHero("regular");
    RecordingTarget& first = SpawnTarget({0.0f, 0.0f});
    RecordingTarget& second = first.Object().AddComponent<RecordingTarget>();
    second.showsDamage = true;  // like a mini-boss: shows every hit
    // With one component cooling down and the other ready, a cooldown applied to the whole object
    // would lose the second one's hit.
    first.cooldown = true;
    engine().RunFrame();
    EXPECT_TRUE(first.hits.empty());
    EXPECT_EQ(second.hits.size(), 1u);
    EXPECT_EQ(CountNamed("DamageNumber"), 1);
}

// A target that also counts its hits outside itself, so they can be read after it is gone.
class CountingTarget : public RecordingTarget {
public:
    // Not owned; the integer must outlive the target. Null means that nothing is counted outside.
    int* counter = nullptr;
    void TakeHit(const BigInteger& dmg, const std::string& laserName) override {
        RecordingTarget::TakeHit(dmg, laserName);
        if (counter != nullptr) ++*counter;
    }
};

// The beam keeps the targets of the object it keeps meeting; a target joining or leaving that
// object must still count from the next frame.
TEST_F(BeamHitTest, ATargetJoiningOrLeavingTheHitObjectCountsAtOnce) {
    SpawnHero("regular");
    RecordingTarget& ball = SpawnTarget({0.0f, 0.0f});
    int leaverHits = 0;
    CountingTarget& leaver = ball.Object().AddComponent<CountingTarget>();
    leaver.counter = &leaverHits;
    // These frames let the beam meet the object before its set of targets changes; a first meeting
    // would not exercise the kept list.
    engine().RunFrames(2);
    ASSERT_EQ(ball.hits.size(), 2u);
    ASSERT_EQ(leaverHits, 2);
    RecordingTarget& joined = ball.Object().AddComponent<RecordingTarget>();
    engine().RunFrame();
    EXPECT_EQ(ball.hits.size(), 3u);
    EXPECT_EQ(joined.hits.size(), 1u);
    engine().Destroy(leaver);
    engine().RunFrame();  // the leaver is asked to go: this frame's hit passes it by
    // Two hits from the opening frames and one from the frame with the joined target make 3; the
    // count is read from the local because the component has been destroyed.
    EXPECT_EQ(leaverHits, 3);
    EXPECT_EQ(ball.hits.size(), 4u);
    EXPECT_EQ(joined.hits.size(), 2u);
}

TEST_F(BeamHitTest, ColliderWithoutBodyStopsTheLineButTakesNoHit) {
    Player& hero = SpawnHero("regular");
    engine::GameObject& wall = engine().CreateObject("Wall");
    wall.SetLayer(engine::kEnemiesLayer);
    wall.SetPosition(engine::Vec3{0.0f, 0.0f, 0.0f});
    // Built by hand without a Rigidbody2D. The radius of 0.5 around y = 0 puts the lower surface
    // at -0.5, where the line must end.
    wall.AddComponent<engine::CircleCollider2D>(0.5f);
    RecordingTarget& target = wall.AddComponent<RecordingTarget>();
    engine().RunFrames(2);
    EXPECT_EQ(target.cooldownQueries, 0);
    EXPECT_TRUE(target.hits.empty());
    EXPECT_NEAR(LineOf(hero).GetPosition(1).y, -0.5f, 1e-3f);
}

TEST_F(BeamHitTest, TargetOffTheEnemiesLayerIsNotSeen) {
    Player& hero = SpawnHero("regular");
    RecordingTarget& target = SpawnTarget({0.0f, 0.0f});
    target.Object().SetLayer(0);
    engine().RunFrames(2);
    EXPECT_TRUE(target.hits.empty());
    EXPECT_NEAR(LineOf(hero).GetPosition(1).y, Muzzle(hero) + BeamOf(hero).MaxLength, 1e-3f);  // full reach
}

TEST_F(BeamHitTest, EffectsAndTilingFollowTheHit) {
    Player& hero = SpawnHero("regular");
    LaserBeam& beam = BeamOf(hero);
    engine::GameObject& beamObject = beam.Object();
    engine::ParticleSystem& glow = engine().CreateObject("Glow", &beamObject).AddComponent<engine::ParticleSystem>();
    engine::GameObject& hitEffect = engine().CreateObject("HitEffect");
    engine::ParticleSystem& sparks = hitEffect.AddComponent<engine::ParticleSystem>();
    beam.HitEffect = hitEffect.Handle();
    beam.HitOffset = 0.1f;
    beam.MainTextureLength = 2.0f;
    beam.NoiseTextureLength = 0.5f;
    // Stopped beforehand, so that finding it playing later shows the beam started it on the hit.
    glow.Stop();
    RecordingTarget& target = SpawnTarget({0.0f, 0.0f});
    // Distance from the muzzle up to the target's lower surface. With a muzzle at y = -4.5 it
    // would be 4, giving a Length.x of 2 * 4 = 8 and a Length.z of 0.5 * 4 = 2.
    const float toSurface = -0.5f - Muzzle(hero);
    const float reach = beam.MaxLength;
    engine().RunFrames(2);

    EXPECT_TRUE(glow.IsPlaying());
    EXPECT_NEAR(hitEffect.Position().y, -0.6f, 1e-3f);  // surface -0.5, 0.1 off along the normal
    EXPECT_NEAR(beam.Length.x, 2.0f * toSurface, 1e-3f);
    EXPECT_NEAR(beam.Length.z, 0.5f * toSurface, 1e-3f);
    EXPECT_TRUE(LineOf(hero).enabled);
    // The tiling set in a frame is the one measured the frame before.
    EXPECT_NEAR(LineOf(hero).FirstMaterial()->GetTextureScale("_MainTex").x, 2.0f * toSurface, 1e-3f);

    engine().Destroy(target.Object());
    // Started by hand so that the check below sees the beam stop it once nothing is hit.
    sparks.Play();
    // The first frame still hits, the second measures the full reach and the third puts that
    // length into the tiling; with two, the tiling would still show the old distance.
    engine().RunFrames(3);  // the target goes at the end of the first frame
    EXPECT_FALSE(sparks.IsPlaying());
    EXPECT_NEAR(hitEffect.Position().y, Muzzle(hero) + reach, 1e-3f);
    EXPECT_NEAR(beam.Length.x, 2.0f * reach, 1e-3f);
    EXPECT_NEAR(LineOf(hero).FirstMaterial()->GetTextureScale("_Noise").x, 0.5f * reach, 1e-3f);
}

TEST_F(BeamHitTest, SwitchedOffLineIsSwitchedOnOnce) {
    Player& hero = SpawnHero("regular");
    LineOf(hero).enabled = false;
    engine().RunFrame();
    EXPECT_TRUE(LineOf(hero).enabled);
    EXPECT_TRUE(BeamOf(hero).LaserSaver);
    // LaserSaver is already set by now, so the beam leaves the line alone and a line switched off
    // later stays off.
    LineOf(hero).enabled = false;
    engine().RunFrame();
    EXPECT_FALSE(LineOf(hero).enabled);
}

TEST_F(BeamHitTest, StoppedBeamNeitherHitsNorMoves) {
    Player& hero = SpawnHero("regular");
    RecordingTarget& target = SpawnTarget({0.0f, 0.0f});
    engine().RunFrame();
    BeamOf(hero).UpdateSaver = true;
    // Taken after one normal frame, so the comparison covers just the frames run with UpdateSaver
    // set.
    const std::size_t hits = target.hits.size();
    engine().RunFrames(3);
    EXPECT_EQ(target.hits.size(), hits);
}

TEST_F(BeamHitTest, LooksSwitchAndComeBack) {
    Player& hero = SpawnHero("regular");
    hero.color = engine::Gradient::Constant(engine::Color{1, 0, 0, 1});
    LaserBeam& beam = BeamOf(hero);
    beam.OnTouchMaterials = {engine::Material("boost")};
    beam.NextMaterials = {engine::Material("wide")};
    engine::LineRenderer& line = LineOf(hero);
    // Copied by value, because the calls below replace the line's materials.
    const std::string authored = line.materials.front().name;
    const float width = line.widthMultiplier;
    engine().RunFrame();
    EXPECT_EQ(line.colorGradient, hero.color);

    beam.BoostLaser();
    beam.BoostLaser();  // already on: no second widening
    EXPECT_EQ(line.materials.front().name, "boost");
    // A second widening would give width + 0.30. The repeated DeBoostLaser below is guarded the
    // same way, or the line would end 0.15 too thin.
    EXPECT_NEAR(line.widthMultiplier, width + 0.15f, 1e-6f);
    beam.DeBoostLaser();
    EXPECT_EQ(line.materials.front().name, authored);
    EXPECT_NEAR(line.widthMultiplier, width, 1e-6f);
    beam.DeBoostLaser();
    EXPECT_NEAR(line.widthMultiplier, width, 1e-6f);

    beam.setLaserConfig(0.15f);
    EXPECT_EQ(line.materials.front().name, authored);
    beam.setLaserConfig(0.3f);
    EXPECT_EQ(line.materials.front().name, "wide");
    // The width is set to the argument itself, not added to the current one; of the two values
    // tried, 0.15 keeps the authored material and 0.3 brings in NextMaterials.
    EXPECT_FLOAT_EQ(line.widthMultiplier, 0.3f);
}

}  // namespace
}  // namespace hero_test
