// Particles drawn through the render module: soft puffs show over the background, added
// light brightens where see-through puffs only cover, and a steady frame of simulating and
// drawing many systems allocates nothing.
#include <gtest/gtest.h>

#include "support/allocation/allocation_counter.h"

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "gl_context.h"

namespace {

using namespace engine;

class ParticleRender : public cqtest::RenderEngineTest {
  protected:
    void SetUp() override {
        RenderEngineTest::SetUp();
        GameObject* cam = Make("Camera", {0, 0, -6});
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = ClearMode::SolidColor;
        camera->backgroundColor = {0.2f, 0.3f, 0.5f, 1};
    }
    // A system on an inactive object, so its fields are set before it wakes.
    ParticleSystem* Add(const char* name, glm::vec3 at) {
        GameObject* object = Make(name, at);
        object->SetActive(false);
        return object->AddComponent<ParticleSystem>();
    }
    glm::u8vec4 CenterPixel(const Bitmap& image) {
        return image.At(image.width / 2, image.height / 2);
    }

    Camera* camera = nullptr;
};

TEST_F(ParticleRender, PuffsCoverTheBackgroundAndAddedLightBrightens) {
    glm::u8vec4 background{51, 77, 128, 255};
    for (ParticleBlend blend : {ParticleBlend::Alpha, ParticleBlend::Additive}) {
        SCOPED_TRACE(static_cast<int>(blend));
        ParticleSystem* fx = Add("Puff", {0, 0, 0});
        fx->rateOverTime = 0;
        fx->bursts = {{0, 1}};
        fx->startSpeed = 0;
        fx->shape = ParticleShape::Point;
        fx->startSize = 2;
        fx->startLifetime = 10;
        fx->startColor = {1, 0.5f, 0.1f, 1};
        fx->blend = blend;
        fx->gameObject->SetActive(true);
        engine.Step();
        Bitmap image = Picture();
        cqtest::KeepPicture(
            image, blend == ParticleBlend::Alpha ? "particles_alpha" : "particles_additive");
        glm::u8vec4 middle = CenterPixel(image);
        glm::u8vec4 corner = image.At(4, 4);
        EXPECT_LT(cqtest::ColorDistance(corner, background), 6) << "nothing drawn out there";
        if (blend == ParticleBlend::Alpha) {
            EXPECT_LT(cqtest::ColorDistance(middle, {255, 128, 26, 255}), 20);
        } else {
            // Added onto blue: red saturates and blue stays at least the background's.
            EXPECT_GT(middle.r, 240);
            EXPECT_GE(middle.b, background.b);
        }
        // The soft rim: part way out from the centre the puff shows, fainter.
        int rimX = image.width / 2 + static_cast<int>(image.height * 0.09f);
        glm::u8vec4 rim = image.At(rimX, image.height / 2);
        EXPECT_GT(cqtest::ColorDistance(rim, background), 10);
        EXPECT_LT(cqtest::ColorDistance(rim, background),
                  cqtest::ColorDistance(middle, background));
        fx->gameObject->SetActive(false);
    }
}

TEST_F(ParticleRender, SteadyFramesAllocateNothing) {
    module.SetDrawEveryFrame(true);
    for (int i = 0; i < 12; ++i) {
        ParticleSystem* fx = Add("Smoke", {static_cast<float>(i % 4) - 1.5f, 0, i * 0.3f});
        fx->rateOverTime = 400;  // more than the pool holds: it stays full
        fx->maxParticles = 60;
        fx->startLifetime = {0.5f, 1.0f};
        fx->startSpeed = {0.5f, 2};
        fx->gravityModifier = i % 2 == 0 ? -0.2f : 0.5f;
        fx->simulationSpace = i % 3 == 0 ? ParticleSpace::Local : ParticleSpace::World;
        fx->blend = i % 2 == 0 ? ParticleBlend::Alpha : ParticleBlend::Additive;
        fx->colorPalette = {{1, 0, 0, 1}, {0, 1, 0, 1}};
        fx->gameObject->SetActive(true);
    }
    engine.Step(90);  // pools full, lists grown
    long before = cqtest::AllocationCount();
    for (int i = 0; i < 30; ++i) {
        camera->transform->SetPosition({std::sin(i * 0.1f), 0, -6});
        engine.Step();
    }
    EXPECT_EQ(cqtest::AllocationCount() - before, 0);
    EXPECT_GE(module.LastStats().triangles, 12 * 60 * 2);
}

}  // namespace
