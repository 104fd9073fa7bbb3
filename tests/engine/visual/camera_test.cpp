// The camera's screen and world conversions, the projection the drawing layer reads, and which
// camera is the main one.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "engine/core/engine.h"
#include "engine/visual/camera.h"
#include "engine/visual/screen.h"

namespace {

using engine::Camera;
using engine::Engine;
using engine::EulerDegrees;
using engine::GameObject;
using engine::Quat;
using engine::Screen;
using engine::Vec2;
using engine::Vec3;

// Half the visible height and width of the plane z = 0 seen from 10 units at fov 60 on 9:16.
const float kHalfHeight = 10.0f * std::tan(glm::radians(30.0f));
// With kHalfHeight at about 5.774 this is about 3.248. It must stay below kHalfHeight, because
// constants in one file that need run-time initialisation are set in order of definition.
const float kHalfWidth = kHalfHeight * 9.0f / 16.0f;

// The type of `actual` picks between the two overloads, so callers can pass `expected` as a braced
// list. The tolerance is absolute and applies to each axis separately.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

// GoogleTest builds a new fixture for each test, so cameras and screen sizes set in one test can't
// reach the next.
class CameraTest : public ::testing::Test {
protected:
    // The returned reference belongs to an object in `eng` and is good only while that object
    // exists. The rotation defaults to none, which looks along +z, towards the plane z = 0 from a
    // negative z.
    Camera& MakeCamera(Vec3 position, Quat rotation = engine::kIdentityRotation) {
        GameObject& object = eng.CreateObject("Main Camera");
        object.SetTag(Camera::kMainCameraTag);
        object.SetPosition(position);
        object.SetRotation(rotation);
        return object.AddComponent<Camera>();
    }
    Engine eng;
};

TEST_F(CameraTest, ScreenPixelsLandOnThePlayPlaneWhereTheyShow) {
    struct Case {
        const char* name;
        Vec3 cameraPosition;
        Quat rotation;
        Vec2 pixel;
        Vec3 expected;
    };
    const Vec3 front{0, 0, -10};
    // Pixel rows count downwards while world y points up, so pixel (0, 0) maps to negative x and
    // positive y. Row 480 is halfway from the centre row 960 to the top, hence kHalfHeight / 2.
    // Moving the camera from 10 to 5 units away halves what it sees, in both directions.
    const std::vector<Case> cases = {
        {"centre", front, engine::kIdentityRotation, {540, 960}, {0, 0, 0}},
        {"top-left corner", front, engine::kIdentityRotation, {0, 0}, {-kHalfWidth, kHalfHeight, 0}},
        {"top-right corner", front, engine::kIdentityRotation, {1080, 0}, {kHalfWidth, kHalfHeight, 0}},
        {"bottom-left corner", front, engine::kIdentityRotation, {0, 1920}, {-kHalfWidth, -kHalfHeight, 0}},
        {"bottom-right corner", front, engine::kIdentityRotation, {1080, 1920}, {kHalfWidth, -kHalfHeight, 0}},
        {"quarter down the middle", front, engine::kIdentityRotation, {540, 480}, {0, kHalfHeight / 2, 0}},
        {"centre of a moved camera", {2, 1, -10}, engine::kIdentityRotation, {540, 960}, {2, 1, 0}},
        {"nearer camera sees less", {0, 0, -5}, engine::kIdentityRotation, {0, 0}, {-kHalfWidth / 2, kHalfHeight / 2, 0}},
        // Rolled a quarter turn to the left, the screen's right edge shows world +y.
        {"rolled camera, right edge", front, EulerDegrees({0, 0, 90}), {1080, 960}, {0, kHalfWidth, 0}},
        {"rolled camera, top edge", front, EulerDegrees({0, 0, 90}), {540, 0}, {-kHalfHeight, 0, 0}},
        // Tilted 45 degrees about x the camera looks along (0, -sin 45, cos 45): its centre ray
        // meets the plane 10 units below it.
        {"tilted camera, centre", front, EulerDegrees({45, 0, 0}), {540, 960}, {0, -10, 0}},
    };
    for (const Case& c : cases) {
        // A fresh engine per case keeps one case's camera out of the next; the fixture's own
        // engine is not used here.
        Engine local;
        GameObject& object = local.CreateObject("Camera");
        object.SetPosition(c.cameraPosition);
        object.SetRotation(c.rotation);
        Camera& camera = object.AddComponent<Camera>();
        ExpectNear(camera.ScreenToWorldPoint(c.pixel), c.expected, 1e-4f, c.name);
    }
}

TEST_F(CameraTest, RaysStartAtTheCameraAndAreUnitLength) {
    Camera& camera = MakeCamera({1, 2, -10}, EulerDegrees({10, -20, 30}));
    // The last pixel lies outside the 1080 x 1920 screen: a ray must be well formed there too.
    for (const Vec2 pixel : {Vec2{0, 0}, Vec2{540, 960}, Vec2{1080, 1920}, Vec2{-200, 3000}}) {
        const engine::Ray ray = camera.ScreenPointToRay(pixel);
        ExpectNear(ray.origin, Vec3{1, 2, -10}, 1e-6f, "origin");
        // The direction has to be normalised: with one unit of depth, the corner ray at fov 60
        // would be about 1.2 long, from sqrt(1 + 0.577² + 0.325²).
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f);
    }
    // The centre pixel looks straight along the camera's forward axis.
    ExpectNear(camera.ScreenPointToRay({540, 960}).direction, camera.Forward(), 1e-6f, "centre ray");
}

TEST_F(CameraTest, WorldToScreenUndoesScreenToWorldForAnyPose) {
    struct Pose {
        Vec3 position;
        Vec3 eulerDegrees;
    };
    // Each pose must see the plane z = 0 through all the pixels below. Where a ray misses the
    // plane, ScreenToWorldPoint returns a fallback point, which would not lead back to the same
    // pixel.
    const std::vector<Pose> poses = {
        {{0, 0, -10}, {0, 0, 0}},    {{3, -2, -10}, {0, 0, 0}},   {{0, 0, -10}, {0, 0, -35}},
        {{0, 4, -12}, {20, 0, 0}},   {{-1, 0, -8}, {0, 15, 0}},   {{2, 3, -15}, {-12, 18, 40}},
    };
    const std::vector<Vec2> pixels = {{0, 0}, {540, 960}, {1080, 1920}, {100, 1700}, {1000, 250}};
    for (const Pose& pose : poses) {
        Engine local;
        GameObject& object = local.CreateObject("Camera");
        object.SetPosition(pose.position);
        object.SetRotation(EulerDegrees(pose.eulerDegrees));
        Camera& camera = object.AddComponent<Camera>();
        for (const Vec2 pixel : pixels) {
            const Vec3 world = camera.ScreenToWorldPoint(pixel);
            EXPECT_NEAR(world.z, 0.0f, 1e-6f);
            // Positive depth shows that the point found is in front of the camera and not on the
            // ray's backward extension.
            EXPECT_GT(camera.ViewDepth(world), 0.0f);
            // This tolerance is in pixels, so it is much looser than the world-space one above.
            ExpectNear(camera.WorldToScreenPoint(world), pixel, 0.05f, "round trip");
        }
    }
}

TEST_F(CameraTest, ProjectionMapsTheVisibleBoxToNormalisedCoordinates) {
    // A roll about z leaves the forward axis on +z but turns the picture's top away from world +y.
    // The top middle pixel then shows about (-2.44, 5.23, 0), so the checks below fail if the
    // projection ignores the roll.
    Camera& camera = MakeCamera({0, 0, -10}, EulerDegrees({0, 0, 25}));
    // Both clip planes are set before the first ndc call, because the lambda asks for
    // ViewProjection() each time it runs.
    camera.nearClipPlane = 1.0f;
    camera.farClipPlane = 50.0f;
    const auto ndc = [&](Vec3 world) {
        const glm::vec4 clip = camera.ViewProjection() * glm::vec4(world, 1.0f);
        // The perspective divide: clip coordinates become normalised ones only after division by
        // w.
        return Vec3{clip.x, clip.y, clip.z} / clip.w;
    };
    const Vec3 forward = camera.Forward();
    // Depth runs from -1 at the near plane to 1 at the far plane, not from 0 to 1.
    ExpectNear(ndc(Vec3{0, 0, -10} + forward * 1.0f), {0, 0, -1}, 1e-5f, "near plane");
    ExpectNear(ndc(Vec3{0, 0, -10} + forward * 50.0f), {0, 0, 1}, 1e-4f, "far plane");
    // The top of the picture is +y in normalised coordinates and pixel row 0 on screen.
    const Vec3 topMiddle = camera.ScreenToWorldPoint({540, 0});
    EXPECT_NEAR(ndc(topMiddle).y, 1.0f, 1e-5f);
    EXPECT_NEAR(ndc(topMiddle).x, 0.0f, 1e-5f);
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Camera& camera = MakeCamera({0, 0, -10});
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
    // The camera exists already and is not told about the change, so Aspect() and the conversions
    // below must use the screen's current size: 1536 / 2048 = 0.75.
    eng.Extension<Screen>().SetSize(1536, 2048);
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.75f);
    // The picture widens with the screen, at the same height; pixels are those of the new size.
    ExpectNear(camera.ScreenToWorldPoint({1536, 0}), {kHalfHeight * 0.75f, kHalfHeight, 0}, 1e-4f, "3:4 corner");
    ExpectNear(camera.ScreenToWorldPoint({768, 1024}), {0, 0, 0}, 1e-5f, "3:4 centre");
}

TEST_F(CameraTest, FieldOfViewWidensThePicture) {
    Camera& camera = MakeCamera({0, 0, -10});
    // Half of 90 degrees has a tangent of 1, so from 10 units away the top edge is 10 units above
    // the centre.
    camera.fieldOfView = 90.0f;
    ExpectNear(camera.ScreenToWorldPoint({540, 0}), {0, 10, 0}, 1e-4f, "fov 90 top edge");
}

TEST_F(CameraTest, APlaneOutOfSightGivesThePointBelowTheCamera) {
    // Turned round, the camera looks away from the field: no pixel shows the plane.
    Camera& camera = MakeCamera({1.5f, -2, -10}, EulerDegrees({0, 180, 0}));
    // From z = -10 the ray runs towards -z, so the plane z = 0 lies behind its start and there is
    // no point to return.
    EXPECT_FALSE(camera.ScreenPointToRay({540, 960}).PlaneZPoint().has_value());
    // Without a hit the result is the camera's own x and y, set on z = 0. Callers get a usable
    // position, but can't tell from it that the plane was missed.
    ExpectNear(camera.ScreenToWorldPoint({540, 960}), {1.5f, -2, 0}, 1e-6f, "fallback");
    // ViewDepth is signed along the forward axis, so a point behind the camera gives a negative
    // value.
    EXPECT_LT(camera.ViewDepth({0, 0, 0}), 0.0f);
}

// ---- which camera is the main one ----

class MainCameraTest : public ::testing::Test {
protected:
    // A null parent puts the object at the top level. The tag is set before the camera is added,
    // so the camera is already tagged when it first appears.
    Camera& Add(const std::string& name, bool tagged, GameObject* parent = nullptr) {
        GameObject& object = eng.CreateObject(name, parent);
        if (tagged) object.SetTag(Camera::kMainCameraTag);
        return object.AddComponent<Camera>();
    }
    // Comparing names makes a failed test readable, and mapping null to "none" avoids a crash when
    // no camera is found.
    static std::string NameOf(const Camera* camera) { return camera ? camera->Object().Name() : "none"; }
    Engine eng;
};

TEST_F(MainCameraTest, TaggedBeatsFirstAndNoneGivesNull) {
    EXPECT_EQ(Camera::Main(eng), nullptr);
    Add("first", false);
    EXPECT_EQ(NameOf(Camera::Main(eng)), "first");
    Add("second", false);
    EXPECT_EQ(NameOf(Camera::Main(eng)), "first");
    // A tag outranks creation order, so this third camera wins over both earlier ones. Among
    // tagged cameras the order decides again, and "tagged later" changes nothing.
    Add("tagged", true);
    Add("tagged later", true);
    EXPECT_EQ(NameOf(Camera::Main(eng)), "tagged");
}

TEST_F(MainCameraTest, OnlyUsableCamerasCount) {
    Camera& tagged = Add("tagged", true);
    Camera& plain = Add("plain", false);
    GameObject& rig = eng.CreateObject("rig");
    Camera& nested = Add("nested", true, &rig);

    tagged.enabled = false;
    // The remaining tagged camera wins over the plain one even though it was created later and
    // sits below another object.
    EXPECT_EQ(NameOf(Camera::Main(eng)), "nested");
    rig.SetActive(false);  // hidden with its parent
    EXPECT_EQ(NameOf(Camera::Main(eng)), "plain");
    plain.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(eng), nullptr);
    // Only the camera's own switch was off and its object stayed active, so enabling it is enough
    // to bring it back.
    tagged.enabled = true;
    EXPECT_EQ(NameOf(Camera::Main(eng)), "tagged");
    (void)nested;
}

TEST_F(MainCameraTest, ADestroyedCameraStopsCountingAtTheRequest) {
    Camera& tagged = Add("tagged", true);
    Add("plain", false);
    eng.Destroy(tagged.Object());  // outside a frame the request waits for the next frame's end
    EXPECT_EQ(NameOf(Camera::Main(eng)), "plain");
    // This frame carries out the destruction, so `tagged` must not be used from here on.
    eng.RunFrame();
    EXPECT_EQ(NameOf(Camera::Main(eng)), "plain");
    Add("new tagged", true);
    EXPECT_EQ(NameOf(Camera::Main(eng)), "new tagged");
}

TEST_F(MainCameraTest, ACameraCreatedInactiveCountsOnceShown) {
    GameObject& hidden = eng.CreateObject("hidden");
    // The object is hidden before it gets its camera, so the camera has never been active when the
    // first lookup runs. Showing it later must be enough for its tag to count.
    hidden.SetActive(false);
    hidden.SetTag(Camera::kMainCameraTag);
    hidden.AddComponent<Camera>();
    Add("plain", false);
    EXPECT_EQ(NameOf(Camera::Main(eng)), "plain");
    hidden.SetActive(true);
    EXPECT_EQ(NameOf(Camera::Main(eng)), "hidden");
}

}  // namespace
