/*
 * Checks the camera's mapping between world and screen in both directions. The fixture builds an
 * engine with one node carrying the camera; each test poses that node or leaves it at its
 * defaults, projects world points and compares the pixels with values worked out by hand. The last
 * test sends a projected pixel back through ScreenPointToRay, so it builds on the projection the
 * earlier ones pin down.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"

namespace sf {
namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        EngineSettings s;
        s.deterministic = true;
        engine = std::make_unique<Engine>(s);
        node = engine->CreateNode("Camera");
        camera = node->AddComponent<Camera>();
    }
    std::unique_ptr<Engine> engine;
    Node* node;
    Camera* camera;
    // Portrait, so the centre the tests expect is (270, 480).
    const glm::vec2 screen{540, 960};
};

TEST_F(CameraTest, PointAheadMapsToTheCentre) {
    node->SetPosition({3, 2, -10});
    node->SetEulerAngles({0, 90, 0});  // facing +x
    // The result's z is the distance ahead of the camera: 13 - 3 = 10.
    const glm::vec3 p = camera->WorldToScreenPoint({13, 2, -10}, screen);
    EXPECT_NEAR(p.x, 270.0f, 1e-3f);
    EXPECT_NEAR(p.y, 480.0f, 1e-3f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
}

TEST_F(CameraTest, RightAndUpKeepTheirSidesOfTheScreen) {
    // Facing +z with +x on the right (heading 90 is +x) and y up, top-left screen origin.
    const glm::vec3 right = camera->WorldToScreenPoint({1, 0, 5}, screen);
    const glm::vec3 up = camera->WorldToScreenPoint({0, 1, 5}, screen);
    EXPECT_GT(right.x, 270.0f);
    EXPECT_NEAR(right.y, 480.0f, 1e-3f);
    EXPECT_LT(up.y, 480.0f);
    EXPECT_NEAR(up.x, 270.0f, 1e-3f);
    // Behind the camera only the sign of z is checked, since that tells such a point from a
    // visible one.
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}, screen).z, 0.0f);
}

TEST_F(CameraTest, VerticalFieldOfViewSpansTheScreenHeight) {
    camera->fieldOfView = 90.0f;  // tan(45) = 1: a point at height d at distance d is the top
    const glm::vec3 top = camera->WorldToScreenPoint({0, 4, 4}, screen);
    EXPECT_NEAR(top.y, 0.0f, 1e-2f);
}

TEST_F(CameraTest, ScreenPointToRayInvertsTheProjection) {
    node->SetPosition({1, 5, -3});
    node->LookAt({0, 0, 10});
    const glm::vec3 target(2, 1, 8);
    const glm::vec3 s = camera->WorldToScreenPoint(target, screen);
    const Ray ray = camera->ScreenPointToRay({s.x, s.y}, screen);
    // Measured from the ray's own origin, so the test holds wherever along the line of sight the
    // ray starts.
    const glm::vec3 toTarget = glm::normalize(target - ray.origin);
    EXPECT_NEAR(glm::dot(ray.direction, toTarget), 1.0f, 1e-4f);
    const Ray centre = camera->ScreenPointToRay(screen * 0.5f, screen);
    EXPECT_NEAR(glm::dot(centre.direction, node->forward()), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace sf
