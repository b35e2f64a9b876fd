// Camera maths: damping that does not depend on the frame rate, bounded smooth noise,
// blend weights and pose blending.
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera_brain.h"
#include "engine/render/virtual_camera.h"

namespace engine {
namespace {

// Damps from 0 towards 1 in equal steps and returns the share of the way covered. If damping is
// independent of the frame rate, FRAMES makes no difference to the result.
float DampOver(float seconds, int frames, float dampTime) {
    glm::vec3 v(0);
    for (int i = 0; i < frames; ++i) {
        v = Damp(v, glm::vec3(1), glm::vec3(dampTime), seconds / static_cast<float>(frames));
    }
    return v.x;
}

// In seven steps each one must leave 0.01^(1/7), about 0.518, of the remaining distance. Seven of
// those multiply to 0.01, the same remainder as after 60 smaller steps.
TEST(CameraDamping, CoversNinetyNinePercentInTheDampTimeAtAnyFrameRate) {
    EXPECT_NEAR(DampOver(1, 60, 1), 0.99f, 1e-3f);
    EXPECT_NEAR(DampOver(1, 30, 1), 0.99f, 1e-3f);
    EXPECT_NEAR(DampOver(1, 7, 1), 0.99f, 1e-3f);
}

// A damp time of zero or less covers the whole distance at once, while a frame of no length covers
// none of it.
TEST(CameraDamping, NoDampTimeMeansNoLag) {
    EXPECT_EQ(DampFraction(0, 1.0f / 60), 1);
    EXPECT_EQ(DampFraction(-1, 1.0f / 60), 1);
    EXPECT_EQ(DampFraction(1, 0), 0);
    // Each axis has its own damp time: x and z arrive at once with 0, and only y lags.
    const glm::vec3 v = Damp(glm::vec3(0), glm::vec3(1, 2, 3), glm::vec3(0, 1, 0), 1.0f / 60);
    EXPECT_EQ(v.x, 1);
    EXPECT_LT(v.y, 2);
    EXPECT_EQ(v.z, 3);
}

TEST(CameraNoise, IsSmoothBoundedAndScaledByAmplitude) {
    float maxAngle = 0;
    float maxJump = 0;
    float previous = CameraNoise(0, 1, 2, 7).angles.y;
    // Samples about ten seconds at 60 frames a second, tracking both the widest angle and the
    // largest change between neighbouring frames.
    for (int i = 1; i < 600; ++i) {
        const NoiseOffset n = CameraNoise(static_cast<float>(i) / 60, 1, 2, 7);
        maxAngle = std::max(maxAngle, std::abs(n.angles.y));
        maxJump = std::max(maxJump, std::abs(n.angles.y - previous));
        previous = n.angles.y;
    }
    EXPECT_GT(maxAngle, 0.2f);   // it does move
    EXPECT_LE(maxAngle, 1.01f);  // within one degree at amplitude 1
    EXPECT_LT(maxJump, 0.25f);   // no jumps between frames
    // Both calls use the same time and differ only in amplitude, so the offsets must differ by
    // exactly that factor of 3.
    const NoiseOffset strong = CameraNoise(1.3f, 3, 2, 7);
    const NoiseOffset light = CameraNoise(1.3f, 1, 2, 7);
    EXPECT_NEAR(strong.position.x, 3 * light.position.x, 1e-5f);
    const NoiseOffset none = CameraNoise(1.3f, 0, 2, 7);
    EXPECT_EQ(none.position, glm::vec3(0));
    EXPECT_EQ(none.angles, glm::vec3(0));
}

TEST(CameraBlend, WeightsFollowTheStyle) {
    const CameraBlend easeInOut{};  // 2 s ease in-out
    EXPECT_EQ(easeInOut.duration, 2);
    EXPECT_NEAR(BlendWeight(easeInOut, 0), 0, 1e-6f);
    EXPECT_NEAR(BlendWeight(easeInOut, 1), 0.5f, 1e-6f);
    // A linear blend would be at 0.5 / 2 = 0.25 here, so a smaller weight proves the slow start.
    EXPECT_LT(BlendWeight(easeInOut, 0.5f), 0.25f);  // slow start
    EXPECT_NEAR(BlendWeight(easeInOut, 2), 1, 1e-6f);
    EXPECT_NEAR(BlendWeight(easeInOut, 5), 1, 1e-6f);
    // A cut has full weight from time 0, whatever its duration says.
    EXPECT_EQ(BlendWeight({CameraBlendStyle::Cut, 2}, 0), 1);
    EXPECT_NEAR(BlendWeight({CameraBlendStyle::Linear, 2}, 0.5f), 0.25f, 1e-6f);
}

TEST(CameraBlend, PosesMeetHalfWay) {
    CameraPose a;
    a.position = glm::vec3(0, 0, 0);
    a.fieldOfView = 40;
    CameraPose b;
    b.position = glm::vec3(10, 0, 0);
    b.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    b.fieldOfView = 60;
    // Pose a keeps its default rotation, so the half-way turn is 45 of b's 90 degrees.
    const CameraPose mid = BlendPoses(a, b, 0.5f);
    EXPECT_NEAR(mid.position.x, 5, 1e-5f);
    EXPECT_NEAR(mid.fieldOfView, 50, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(mid.rotation)), 45, 1e-3f);
    EXPECT_EQ(ParseBlendStyle("Cut"), CameraBlendStyle::Cut);
    // An unknown name gives no value instead of falling back to some style.
    EXPECT_EQ(ParseBlendStyle("Smooth"), std::nullopt);
}

}  // namespace
}  // namespace engine
