#include <gtest/gtest.h>

#include "engine/visual/particle_system.h"
#include "field/hero_bullet.h"
#include "field/hero_bullet_spawner.h"
#include "field/hero_fixture.h"
#include "field/nuke_script.h"
#include "field/nuke_spawner.h"

namespace hero_test {
namespace {

const engine::Template kFlight{"Flight", [](engine::GameObject&) {}};
const engine::Template kImpact{"Impact", [](engine::GameObject&) {}};
const engine::Template kMuzzle{"Muzzle", [](engine::GameObject&) {}};

// The game's projectile (a trigger circle on a body without gravity, mass 1, so an impulse is the
// velocity) with the effects a projectile can be authored with: a flight effect, an impact and a
// launch flash, and its own look ("Core"), a trail and a smoke effect as children.
void WithEffects(const engine::Template& projectileTemplate, engine::GameObject& root) {
    projectileTemplate.build(root);
    Projectile& projectile = *root.GetComponent<Projectile>();
    projectile.impactParticle = &kImpact;
    projectile.projectileParticle = &kFlight;
    projectile.muzzleParticle = &kMuzzle;
    for (const char* name : {"Core", "Trail", "Smoke"})
        root.GetEngine().CreateObject(name, &root).AddComponent<engine::ParticleSystem>();
}

const engine::Template kNuke{"Nuke", [](engine::GameObject& root) { WithEffects(scenes::templates::Nuke(), root); }};
const engine::Template kBullet{"Bullet", [](engine::GameObject& root) { WithEffects(scenes::templates::Bullet(), root); }};

class ProjectileTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        global().SwipeLaserGuide = false;  // heroes stand still, their beams far to the left
    }
    // A hero of `kind` far from the targets, its own launcher switched off (a test launches from
    // where it needs), and a launcher of its projectile at (0, -5).
    Player& HeroFarAway(const std::string& kind) {
        Player& hero = SpawnHero(kind, {-20.0f, -5.0f, 0.0f});
        if (engine::GameObject* own = hero.Object().Find("Launcher")) own->SetActive(false);
        return hero;
    }
    NukeSpawner& SplashLauncher() {
        Player& hero = HeroFarAway("splash");
        engine::GameObject& object = engine().CreateObject("NukeSpawner");
        object.SetPosition(engine::Vec3{0.0f, -5.0f, 0.0f});
        NukeSpawner& spawner = object.AddComponent<NukeSpawner>();
        spawner.player = engine::RefTo(hero);
        spawner.nuke = &kNuke;
        return spawner;
    }
    // Launches a bullet by hand at `at` moving up at 10 units per second.
    HeroBullet& LaunchBullet(Player& hero, engine::Vec2 at) {
        engine::GameObject& object = engine().Instantiate(kBullet, nullptr, engine::Vec3{at, 0.0f});
        HeroBullet& bullet = *object.GetComponent<HeroBullet>();
        bullet.player = engine::RefTo(hero);
        object.GetComponent<engine::Rigidbody2D>()->AddImpulse(engine::Vec2{0.0f, 10.0f});
        return bullet;
    }
    void RunSeconds(double seconds) {
        const double end = engine().GetTime().TimeSinceStart() + seconds;
        while (engine().GetTime().TimeSinceStart() < end) engine().RunFrame();
    }
};

TEST_F(ProjectileTest, SplashRadiusGrowsWithTheSplashLevel) {
    for (const auto& [level, radius] : {std::pair{0, 0.6f}, std::pair{20, 1.1f}}) {
        SCOPED_TRACE(level);
        SetLaserLevel("splash", level);
        NukeSpawner& spawner = SplashLauncher();
        engine().RunFrame();
        std::vector<NukeScript*> nukes = engine().FindObjectsOfType<NukeScript>();
        ASSERT_EQ(nukes.size(), 1u);
        EXPECT_NEAR(nukes[0]->colliderRadius, radius, 1e-5f);
        EXPECT_EQ(nukes[0]->player.Get(), spawner.player.Get());
        engine().Destroy(spawner.Object());
        engine().Destroy(nukes[0]->Object());
        engine().Destroy(spawner.player->Object());
        engine().RunFrame();
    }
}

TEST_F(ProjectileTest, SplashLaunchesEveryTwoSecondsUpTheField) {
    SplashLauncher();
    engine().RunFrame();
    RunSeconds(0.5);
    std::vector<NukeScript*> nukes = engine().FindObjectsOfType<NukeScript>();
    ASSERT_EQ(nukes.size(), 1u);
    EXPECT_NEAR(nukes[0]->rb->Velocity().y, 5.0f, 1e-3f);
    EXPECT_GT(nukes[0]->Object().Position().y, -5.0f);
    RunSeconds(1.6);
    EXPECT_EQ(engine().FindObjectsOfType<NukeScript>().size(), 2u);
}

TEST_F(ProjectileTest, SplashBlastHitsTheClusterInItsRadiusAndSkipsCooldowns) {
    struct Case {
        int level;
        bool outerHit;  // the ball below and aside is inside only the larger blast
    };
    for (const Case c : {Case{0, false}, Case{20, true}}) {
        SCOPED_TRACE(c.level);
        SetLaserLevel("splash", c.level);
        NukeSpawner& spawner = SplashLauncher();
        RecordingTarget& first = SpawnTarget({0.0f, 0.0f});
        // The nuke (detection radius 0.25, rising 0.1 a step) goes off with its centre near
        // y = -0.8, in the step it would reach the first ball's surface.
        RecordingTarget& beside = SpawnTarget({1.05f, -0.45f});
        RecordingTarget& cooling = SpawnTarget({-1.05f, -0.45f});
        cooling.cooldown = true;
        RecordingTarget& outer = SpawnTarget({1.2f, -1.65f});
        RecordingTarget& far = SpawnTarget({4.0f, 0.0f});
        // (The balls do not touch one another, so none is pushed before the blast.)
        const int numbersBefore = CountNamed("DamageNumber");
        engine().RunFrame();
        RunSeconds(1.5);

        EXPECT_EQ(first.hits.size(), 1u);
        EXPECT_EQ(beside.hits.size(), 1u);
        EXPECT_TRUE(cooling.hits.empty());
        EXPECT_EQ(cooling.cooldownQueries, 1);
        EXPECT_EQ(outer.hits.size(), c.outerHit ? 1u : 0u);
        EXPECT_TRUE(far.hits.empty());
        ASSERT_FALSE(first.hits.empty());
        EXPECT_EQ(first.hits[0].second, "splash");
        EXPECT_EQ(first.hits[0].first, global().GetLaserDamage("splash"));
        // Every applied splash hit shows its number, the skipped one none.
        EXPECT_EQ(CountNamed("DamageNumber") - numbersBefore, c.outerHit ? 3 : 2);
        EXPECT_TRUE(engine().FindObjectsOfType<NukeScript>().empty());

        engine().Destroy(spawner.Object());
        engine().Destroy(spawner.player->Object());
        for (RecordingTarget* t : {&first, &beside, &cooling, &outer, &far}) engine().Destroy(t->Object());
        for (engine::GameObject* o : engine().AllObjects())  // numbers still fading out
            if (o->Name() == "DamageNumber") engine().Destroy(*o);
        engine().RunFrame();
    }
}

TEST_F(ProjectileTest, TwoBulletsInOneStepBothDealDamageWithoutAskingTheCooldown) {
    Player& hero = HeroFarAway("blaster");
    RecordingTarget& target = SpawnTarget({0.0f, 0.0f});
    target.cooldown = true;  // the bullet leaves the cooldown to TakeHit
    LaunchBullet(hero, {0.0f, -3.0f});
    LaunchBullet(hero, {0.0f, -3.0f});
    engine().RunFrame();
    RunSeconds(1.0);
    ASSERT_EQ(target.hits.size(), 2u);
    EXPECT_EQ(target.hits[0].second, "blaster");
    EXPECT_EQ(target.cooldownQueries, 0);
    EXPECT_TRUE(engine().FindObjectsOfType<HeroBullet>().empty());
}

TEST_F(ProjectileTest, MiniBossInsideTheBulletsBlastIsHitWithItsNumber) {
    Player& hero = HeroFarAway("blaster");
    RecordingTarget& ball = SpawnTarget({0.0f, 0.0f});
    RecordingTarget& miniBoss = SpawnTarget({0.9f, -0.9f});  // off the path, inside the blast
    miniBoss.showsDamage = true;
    LaunchBullet(hero, {0.0f, -3.0f});
    engine().RunFrame();
    RunSeconds(1.0);
    EXPECT_EQ(ball.hits.size(), 1u);
    EXPECT_EQ(miniBoss.hits.size(), 1u);
    EXPECT_EQ(CountNamed("DamageNumber"), 1);  // the ball's blaster hit shows none
}

TEST_F(ProjectileTest, BlastLeavesImpactAndTrailsThatGoLater) {
    Player& hero = HeroFarAway("blaster");
    SpawnTarget({0.0f, 0.0f});
    HeroBullet& bullet = LaunchBullet(hero, {0.0f, -3.0f});
    engine().RunFrame();
    EXPECT_TRUE(bullet.projectileEffect.IsAlive());
    EXPECT_EQ(bullet.projectileEffect->Parent(), &bullet.Object());
    EXPECT_EQ(CountNamed("Muzzle"), 1);
    double exploded = -1.0;
    while (exploded < 0.0 && engine().GetTime().TimeSinceStart() < 3.0) {
        engine().RunFrame();
        if (CountNamed("Impact") == 1) exploded = engine().GetTime().TimeSinceStart();
    }
    ASSERT_GT(exploded, 0.0);
    EXPECT_EQ(CountNamed("Bullet"), 0);
    int rootTrails = 0;
    for (engine::GameObject* root : engine().Roots())
        if (root->Name() == "Trail" && !root->IsDestroying()) ++rootTrails;
    EXPECT_EQ(rootTrails, 1);  // the trail stays behind; the smoke went with the bullet
    EXPECT_EQ(CountNamed("Smoke"), 0);
    RunSeconds(2.1);
    EXPECT_EQ(CountNamed("Trail"), 0);
    EXPECT_EQ(CountNamed("Impact"), 1);
    RunSeconds(1.5);
    EXPECT_EQ(CountNamed("Impact"), 0);
}

TEST_F(ProjectileTest, ProjectileWithNothingAboveNeverExplodes) {
    Player& hero = HeroFarAway("blaster");
    engine::GameObject& object = engine().CreateObject("BulletSpawner");
    object.SetPosition(engine::Vec3{0.0f, -5.0f, 0.0f});
    HeroBulletSpawner& spawner = object.AddComponent<HeroBulletSpawner>();
    spawner.player = engine::RefTo(hero);
    spawner.nuke = &kBullet;
    spawner.repeat = 10.0f;
    RecordingTarget& aside = SpawnTarget({3.0f, 5.0f});
    engine().RunFrame();
    RunSeconds(4.0);
    const std::vector<HeroBullet*> bullets = engine().FindObjectsOfType<HeroBullet>();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_NEAR(bullets[0]->rb->Velocity().y, 10.0f, 1e-3f);  // force 10 on mass 1
    EXPECT_GT(bullets[0]->Object().Position().y, 30.0f);
    EXPECT_EQ(CountNamed("Impact"), 0);
    EXPECT_TRUE(aside.hits.empty());
}

}  // namespace
}  // namespace hero_test
