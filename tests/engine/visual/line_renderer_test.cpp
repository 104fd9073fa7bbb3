// Line renderers: points, length, the materials list with its per-property tiling; and the
// visibility rule every renderer shares.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/sprite_renderer.h"

namespace {

using engine::LineRenderer;
using engine::Material;
using engine::Vec2;
using engine::Vec3;

TEST(LineRenderer, KeepsItsPointsInWorldSpace) {
    engine::Engine eng;
    engine::GameObject& object = eng.CreateObject("Beam");
    // The object is moved away from the origin so that points stored relative to it would show up
    // as (5, 5, 0) below.
    object.SetPosition({5, 5, 0});
    LineRenderer& line = object.AddComponent<LineRenderer>();
    // A new line already has two points, so indices 0 and 1 can be set without calling
    // SetPositionCount first.
    ASSERT_EQ(line.PositionCount(), 2u);
    EXPECT_EQ(line.GetPosition(1), (Vec3{0, 0, 0}));  // not moved by the object

    line.SetPosition(0, {0, -4, 0});
    line.SetPosition(1, {0, 2, 0});
    EXPECT_FLOAT_EQ(line.Length(), 6.0f);
    line.SetPositionCount(3);  // the new point starts on the old end: no length yet
    EXPECT_EQ(line.GetPosition(2), (Vec3{0, 2, 0}));
    EXPECT_FLOAT_EQ(line.Length(), 6.0f);
    line.SetPosition(2, {3, 6, 0});
    // The added segment from (0, 2) to (3, 6) is 5 long, by 3-4-5, on top of the first 6.
    EXPECT_FLOAT_EQ(line.Length(), 11.0f);
    // A single point leaves no segment to measure, so the length is 0.
    line.SetPositionCount(1);
    EXPECT_FLOAT_EQ(line.Length(), 0.0f);
}

#ifndef NDEBUG
TEST(LineRendererDeathTest, APointPastTheEndNamesTheFix) {
    engine::Engine eng;
    LineRenderer& line = eng.CreateObject("Beam").AddComponent<LineRenderer>();
    // Index 2 is one past the two starting points. The statement runs in a child process, and the
    // text it prints on dying must mention SetPositionCount.
    EXPECT_DEATH(line.SetPosition(2, {1, 1, 1}), "SetPositionCount");
}
#endif

TEST(LineRenderer, MaterialsCarryTheirLookAndTiling) {
    engine::Engine eng;
    LineRenderer& line = eng.CreateObject("Beam").AddComponent<LineRenderer>();
    // An empty list gives null, so callers have to check before using the result.
    EXPECT_EQ(line.FirstMaterial(), nullptr);

    line.materials = {Material{"laser_red"}, Material{"laser_glow"}};
    // This points into the materials list, so it must be fetched again after the list is assigned,
    // as is done further down.
    Material* first = line.FirstMaterial();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "laser_red");
    EXPECT_EQ(first->GetTextureScale("_MainTex"), (Vec2{1, 1}));  // never set
    first->SetTextureScale("_MainTex", {4, 1});
    first->SetTextureScale("_Noise", {2, 1});
    first->SetTextureScale("_MainTex", {7, 1});  // the next frame's value replaces it
    EXPECT_EQ(first->GetTextureScale("_MainTex"), (Vec2{7, 1}));
    EXPECT_EQ(first->GetTextureScale("_Noise"), (Vec2{2, 1}));
    // Setting _MainTex twice leaves one entry, so per-frame updates don't make the list grow.
    EXPECT_EQ(first->TextureScales().size(), 2u);
    // Tiling belongs to one material: the second one still has the default of (1, 1).
    EXPECT_EQ(line.materials[1].GetTextureScale("_MainTex"), (Vec2{1, 1}));

    // Swapping the list for another look and back, as a boosted line does.
    const std::vector<Material> regular = line.materials;
    line.materials = {Material{"laser_boost"}};
    EXPECT_EQ(line.FirstMaterial()->name, "laser_boost");
    line.materials = regular;
    EXPECT_EQ(line.materials, regular);
}

TEST(Renderer, IsVisibleOnlyWhenSwitchedOnShownAndNotGoing) {
    engine::Engine eng;
    engine::GameObject& parent = eng.CreateObject("Ball");
    // The sprite sits on a child, so hiding or destroying the parent tests that visibility follows
    // the whole chain above it.
    engine::SpriteRenderer& sprite = eng.CreateObject("Picture", &parent).AddComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(sprite.IsVisible());
    sprite.enabled = false;
    EXPECT_FALSE(sprite.IsVisible());
    // Each cause is undone before the next is tried, so every false result has a single reason.
    sprite.enabled = true;
    parent.SetActive(false);
    EXPECT_FALSE(sprite.IsVisible());
    parent.SetActive(true);
    eng.Destroy(parent);
    // No frame has run since the Destroy call, so the sprite can still be asked, and it must
    // already count as gone.
    EXPECT_FALSE(sprite.IsVisible());
}

}  // namespace
