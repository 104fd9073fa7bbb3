// Coins and zones: a coin turns solid on "Golder", landing on it even when it falls fast; the
// collector banks at the price of the moment (diamonds at ten times), shows the amount, spares
// heroes and removes everything else; a coin removed any other way while the game goes on (the
// destroyer, a scene load, code) is banked as it goes; the coin tally counts each coin once; the destroyer removes
// what enters and tells a boss ball first; a key ball that reaches either zone dies as if killed;
// floating numbers rise, grow, shrink and fade.

#include "base/big_integer_formatter.h"
#include "core/statistics.h"
#include "field/coin_tally.h"
#include "field/destroyer.h"
#include "field/gold_collector.h"
#include "field_fixture.h"

namespace field_test {
namespace {

const engine::Vec2 kCollectorAt{0.0f, -10.0f};

class GoldTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        collector = &MakeZone<GoldCollector>("Collector", kCollectorAt, {6.0f, 1.0f});
        collector->goldIncomeText = &scenes::templates::IncomeNumber();
        collector->diamondIncomeText = &scenes::templates::DiamondNumber();
    }

    // An object tagged `tag` with a dynamic body and a circle, at `position`.
    engine::GameObject& MakeBody(const char* tag, engine::Vec2 position) {
        engine::GameObject& object = engine.CreateObject(tag);
        object.SetTag(tag);
        object.SetPosition({position.x, position.y, 0.0f});
        object.AddComponent<engine::Rigidbody2D>();
        object.AddComponent<engine::CircleCollider2D>(0.3f);
        return object;
    }

    // The numbers the collector has shown, in order.
    std::vector<GoldText*> Numbers() const { return collector->Object().GetComponentsInChildren<GoldText>(); }

    GoldCollector* collector = nullptr;
};

TEST_F(GoldTest, CoinsBankAtThePriceWhenTheyArriveAndDiamondsAtTenTimes) {
    struct Case {
        const engine::Template* coin;
        int stageAtArrival;
        int factor;
    };
    const Case cases[] = {{&scenes::templates::GoldCoin(), 1, 1}, {&scenes::templates::DiamondCoin(), 1, 10}, {&scenes::templates::GoldCoin(), 5, 1}, {&scenes::templates::DiamondCoin(), 5, 10}};
    for (const Case& c : cases) {
        G().globalStage = 4;  // the stage the coin was dropped on
        engine::GameObject& coin = engine.Instantiate(*c.coin, nullptr, {10.0f, 0.0f, 0.0f});
        Frames(1);
        G().globalStage = c.stageAtArrival;
        coin.SetPosition({kCollectorAt.x + 1.0f, kCollectorAt.y, 0.0f});
        const engine::ObjectHandle handle = coin.Handle();
        const std::string tag = coin.Tag();
        const BigInteger before = G().money;
        const std::size_t shown = Numbers().size();
        Frames(2);
        const BigInteger expected = Global::GetBaseGoldPrice(c.stageAtArrival) * c.factor;
        EXPECT_EQ(G().money - before, expected) << tag << " on stage " << c.stageAtArrival;
        EXPECT_FALSE(handle.IsAlive());
        const auto numbers = Numbers();
        ASSERT_EQ(numbers.size(), shown + 1);
        EXPECT_EQ(numbers.back()->textMesh2->text, BigIntegerFormatter::FormatWithSuffix(expected, false));
        EXPECT_EQ(numbers.back()->Object().Name(), c.factor == 10 ? "DiamondNumber" : "IncomeNumber")
            << "each kind has its own template";
        EXPECT_NEAR(numbers.back()->Object().Position().x, kCollectorAt.x + 0.5f, 1e-3f);
    }
    EXPECT_EQ(Global::GetBaseGoldPrice(1), 5) << "7 and 70 on the first stage's price";
}

TEST_F(GoldTest, TheCollectorSparesHeroesAndRemovesEverythingElseWithoutPay) {
    struct Case {
        const char* tag;
        bool survives;
    };
    for (const Case& c : {Case{"Player", true}, Case{"Untagged", false}, Case{"Rock", false}}) {
        const engine::ObjectHandle object = MakeBody(c.tag, {kCollectorAt.x, kCollectorAt.y}).Handle();
        const BigInteger before = G().money;
        Frames(2);
        EXPECT_EQ(object.IsAlive(), c.survives) << c.tag;
        EXPECT_EQ(G().money, before) << c.tag;
        if (c.survives) engine.Destroy(*object.Get());
        Frames(1);
    }
    const engine::ObjectHandle ball = MakeBall(kCollectorAt, 2).Object().Handle();
    const BigInteger before = G().money;
    Frames(3);
    EXPECT_FALSE(ball.IsAlive()) << "a ball that falls in is removed";
    EXPECT_EQ(G().money, before);
    EXPECT_EQ(Count("Gold"), 0u) << "and drops nothing";
}

TEST_F(GoldTest, ACoinTurnsSolidOnGolderOnly) {
    struct Case {
        const char* surfaceTag;
        bool solid;
    };
    for (const Case& c : {Case{"Golder", true}, Case{"Untagged", false}}) {
        engine::GameObject& surface = engine.CreateObject("Surface");
        surface.SetTag(c.surfaceTag);
        surface.SetPosition({20.0f, 0.0f, 0.0f});
        surface.AddComponent<engine::BoxCollider2D>(engine::Vec2{4.0f, 1.0f});
        engine::GameObject& coin = engine.Instantiate(scenes::templates::GoldCoin(), nullptr, {20.0f, 0.2f, 0.0f});
        auto* collider = coin.GetComponent<engine::Collider>();
        ASSERT_TRUE(collider->IsTrigger());
        Frames(2);
        EXPECT_EQ(!collider->IsTrigger(), c.solid) << c.surfaceTag;
        engine.Destroy(surface);
        engine.Destroy(coin);
        Frames(1);
    }
}

TEST_F(GoldTest, ACoinFallsThroughTheFieldLandsOnGolderAndRollsIntoTheCollector) {
    // The ledge slopes down to the collector's left edge; the coin falls on its upper part, off to
    // the collector's left, so only a coin that lands and rolls down it can be banked.
    engine::PhysicsWorld::Of(engine).SetGravity({0.0f, -9.81f});
    engine::GameObject& ledge = engine.CreateObject("Ledge");
    ledge.SetTag("Golder");
    ledge.SetPosition({-3.6f, -7.0f, 0.0f});
    ledge.SetRotation(engine::EulerDegrees({0.0f, 0.0f, -30.0f}));
    ledge.AddComponent<engine::BoxCollider2D>(engine::Vec2{6.0f, 0.2f});
    engine::GameObject& roof = engine.CreateObject("Roof");  // passed through: it is no "Golder"
    roof.SetPosition({-3.6f, -1.0f, 0.0f});
    roof.AddComponent<engine::BoxCollider2D>(engine::Vec2{6.0f, 0.2f});
    // Dropped high: about 14 units a second at the ledge, as fast as a coin from the top of the field.
    const engine::ObjectHandle coin = engine.Instantiate(scenes::templates::GoldCoin(), nullptr, {-3.6f, 4.0f, 0.0f}).Handle();
    const BigInteger before = G().money;
    for (int n = 0; n < 600 && coin.IsAlive(); ++n) Frames(1);
    EXPECT_FALSE(coin.IsAlive());
    EXPECT_EQ(G().money - before, 5);
}

class Drain : public engine::Component, public DestroyedByDestroyer {
public:
    int* calls = nullptr;
    void DestroyByDestroyer() override { ++*calls; }
};

TEST_F(GoldTest, TheDestroyerRemovesWhatEntersAndTellsABossBallFirst) {
    MakeZone<Destroyer>("Destroyer", {30.0f, 0.0f}, {4.0f, 4.0f});
    struct Case {
        const char* tag;
        bool hook;
        int calls;
    };
    const Case cases[] = {{"Rock", true, 1}, {"Rock", false, 0}, {"Player", true, 0}, {"Gold", false, 0}};
    for (const Case& c : cases) {
        int calls = 0;
        engine::GameObject& object = MakeBody(c.tag, {30.0f, 0.0f});
        if (c.hook) object.AddComponent<Drain>().calls = &calls;
        const engine::ObjectHandle handle = object.Handle();
        Frames(2);
        EXPECT_FALSE(handle.IsAlive()) << c.tag;
        EXPECT_EQ(calls, c.calls) << c.tag << (c.hook ? " with hook" : "");
    }
}

TEST_F(GoldTest, TheTallyCountsEveryCoinOnceAsDroppedAndOnceAsBankedOrLost) {
    MakeZone<Destroyer>("Destroyer", {30.0f, 0.0f}, {4.0f, 4.0f});
    const CoinTally& tally = CoinTally::Of(engine);
    G().globalStage = 6;
    const BigInteger price = G().GetGoldPrice();
    // However a coin leaves the field while the game goes on, it is paid for once, at the price
    // of that moment.
    struct Case {
        const char* end;
        const engine::Template* coin;
        engine::Vec2 at;
        bool removedByCode;
        int worth;  // in gold prices
    };
    const Case cases[] = {
        {"banked by the collector", &scenes::templates::GoldCoin(), kCollectorAt, false, 1},
        {"a diamond banked by the collector", &scenes::templates::DiamondCoin(), kCollectorAt, false, 10},
        {"removed by the destroyer", &scenes::templates::GoldCoin(), {30.0f, 0.0f}, false, 1},
        {"a diamond removed by the destroyer", &scenes::templates::DiamondCoin(), {30.0f, 0.0f}, false, 10},
        {"removed by code", &scenes::templates::DiamondCoin(), {-30.0f, 0.0f}, true, 10},
    };
    for (const Case& c : cases) {
        const CoinTally before = tally;
        const BigInteger money = G().money;
        engine::GameObject& coin = engine.Instantiate(*c.coin, nullptr, {c.at.x, c.at.y, 0.0f});
        EXPECT_EQ(tally.dropped, before.dropped + 1) << c.end;
        EXPECT_EQ(tally.OnField(), before.OnField() + 1) << c.end;
        if (c.removedByCode) engine.Destroy(coin);
        Frames(3);  // a coin sitting in a zone meets it on every step: it must count once
        EXPECT_EQ(tally.banked - before.banked, 1) << c.end;
        EXPECT_EQ(tally.lost, before.lost) << c.end;
        EXPECT_EQ(tally.OnField(), before.OnField()) << c.end;
        EXPECT_EQ(G().money - money, price * c.worth) << c.end;
    }

    // A ball's death drops its coin through the same count.
    Rock& ball = MakeBall({-30.0f, 5.0f});
    Frames(1);
    const CoinTally before = tally;
    ball.InstantDeath();
    Frames(1);
    EXPECT_EQ(tally.dropped, before.dropped + 1);
    EXPECT_EQ(tally.OnField(), 1);
    EXPECT_EQ(static_cast<std::int64_t>(engine.FindObjectsOfType<Gold>().size()), tally.OnField());
}

// Coins in flight when a boss fight loads its scene (or "Idle" loads again) go with the field:
// each is paid for at that moment's price as it goes, and the bus hears it as a banked coin.
TEST_F(GoldTest, CoinsOnTheFieldAtASceneLoadAreBankedAsTheyGo) {
    for (const char* scene : {scenes::kBoss, scenes::kIdle}) {
        SCOPED_TRACE(scene);
        G().globalStage = 9;
        const BigInteger price = G().GetGoldPrice();
        const CoinTally before = CoinTally::Of(engine);
        const BigInteger money = G().money;
        const std::int64_t coins = Statistics::instance->CoinsBanked();
        const std::int64_t diamonds = Statistics::instance->DiamondsBanked();
        engine.Instantiate(scenes::templates::GoldCoin(), nullptr, {-3.0f, 4.0f, 0.0f});
        engine.Instantiate(scenes::templates::GoldCoin(), nullptr, {2.0f, 1.0f, 0.0f});
        engine.Instantiate(scenes::templates::DiamondCoin(), nullptr, {0.0f, 6.0f, 0.0f});
        Frames(1);
        engine.LoadScene(scene);
        Frames(1);
        const CoinTally& tally = CoinTally::Of(engine);
        EXPECT_EQ(tally.banked - before.banked, 3);
        EXPECT_EQ(tally.lost, before.lost);
        EXPECT_EQ(tally.OnField(), 0);
        EXPECT_EQ(G().money - money, price * 12) << "two gold coins and a diamond";
        EXPECT_EQ(Statistics::instance->CoinsBanked() - coins, 2);
        EXPECT_EQ(Statistics::instance->DiamondsBanked() - diamonds, 1);
    }
}

// A coin that goes with the game itself is not paid for: there is no game left to pay into (the
// teardown after the quit step, or an imported save replacing this one).
TEST_F(GoldTest, ACoinThatGoesWithTheGameIsCountedLost) {
    engine::GameObject& coin = engine.Instantiate(scenes::templates::GoldCoin(), nullptr, {-3.0f, 4.0f, 0.0f});
    Frames(1);
    const CoinTally before = CoinTally::Of(engine);
    engine.Destroy(G().Object());
    engine.Destroy(coin);
    Frames(1);
    EXPECT_EQ(CoinTally::Of(engine).banked, before.banked);
    EXPECT_EQ(CoinTally::Of(engine).lost, before.lost + 1);
}

TEST_F(GoldTest, AKeyBallThatReachesTheCollectorOrTheDestroyerStillOpensTheNextStage) {
    MakeZone<Destroyer>("Destroyer", {30.0f, 0.0f}, {4.0f, 4.0f});
    for (engine::Vec2 zone : {kCollectorAt, engine::Vec2{30.0f, 0.0f}}) {
        const int stage = G().globalMaxStage;
        Rock& key = MakeBall({-30.0f, 0.0f}, 2, Kind::Key);
        Frames(1);
        key.Object().SetPosition({zone.x, zone.y, 0.0f});
        const engine::ObjectHandle handle = key.Object().Handle();
        Frames(2);
        EXPECT_FALSE(handle.IsAlive());
        EXPECT_EQ(G().globalMaxStage, stage + 1) << "zone at x " << zone.x;
    }
}

TEST_F(GoldTest, AKeyBallCaughtByTheCollectorPaysItsDiamonds) {
    Rock& key = MakeBall({-30.0f, 0.0f}, 2, Kind::Key);
    Frames(1);
    const BigInteger before = G().money;
    key.Object().SetPosition({kCollectorAt.x, kCollectorAt.y, 0.0f});
    Frames(4);
    // The diamonds drop inside the collector and bank at the new stage's price.
    const BigInteger paid = G().money - before;
    const BigInteger diamond = Global::GetBaseGoldPrice(2) * 10;
    EXPECT_EQ(paid % diamond, 0);
    EXPECT_GE(paid / diamond, 2);
    EXPECT_LE(paid / diamond, 7);
}

struct NumberCase {
    const engine::Template* tmpl;
    float draw;         // the scripted draw of the growth rate
    float growth;       // the growth rate it gives
    float riseSpeed;
};

TEST_F(GoldTest, FloatingNumbersRiseGrowShrinkAndFade) {
    const NumberCase cases[] = {
        {&scenes::templates::IncomeNumber(), 0.0f, 1.0f, 1.0f}, {&scenes::templates::IncomeNumber(), 1.0f, 5.0f, 1.0f},
        {&scenes::templates::CritNumber(), 0.0f, 4.0f, 2.0f}, {&scenes::templates::CritNumber(), 1.0f, 8.0f, 2.0f},
    };
    const float dt = 1.0f / 60.0f;
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tmpl->name << " draw " << c.draw);
        random.Push(c.draw);
        engine::GameObject& object = engine.Instantiate(*c.tmpl, nullptr, {0.0f, 0.0f, 0.0f});
        GoldText& number = *object.GetComponent<GoldText>();
        const engine::ObjectHandle handle = object.Handle();
        number.Setup(BigInteger(1234));
        EXPECT_EQ(number.textMesh2->text, "1.23K");
        EXPECT_FLOAT_EQ(number.scale, c.growth);
        Frames(7);  // its first frame updates too
        EXPECT_NEAR(object.Position().y, 7 * dt * c.riseSpeed, 1e-4f);
        EXPECT_NEAR(object.LocalScale().x, 1.0f + 7 * dt * c.growth, 1e-4f);
        Frames(30);  // 0.6 s: shrinking
        EXPECT_LT(object.LocalScale().x, 1.0f + 17 * dt * c.growth);
        EXPECT_FLOAT_EQ(number.textMesh2->color.a, 1.0f) << "no fading before 0.7 s";
        Frames(12);  // 0.8 s
        EXPECT_LT(number.textMesh2->color.a, 1.0f);
        Frames(30);  // 1.3 s: faded out
        EXPECT_FALSE(handle.IsAlive());
    }
}

}  // namespace
}  // namespace field_test
