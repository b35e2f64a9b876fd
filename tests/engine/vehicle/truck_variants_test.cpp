// The five trucks are the base truck with their own sizes: each variant file builds on
// trucks/truck_base, changes what makes it that truck, and every wheel it resizes or moves
// still matches its collider.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/json_file.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/ball_joint.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/wheel_collider.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::WheelCollider;

// What one variant file must produce once it is built. The wheel radius holds for the trailer's
// wheels as well as the truck's, and the trailer mass is read only when there are trailer wheels.
struct VariantCase {
    const char* prefab;
    const char* name;
    float mass;
    float wheelRadius;
    bool middleAxle;
    int trailerWheels;  // 0: no trailer
    float trailerMass;
};

// These figures repeat what the prefab files say, so resizing a truck means changing both places.
const VariantCase kVariants[] = {
    {"trucks/truck_1", "Truck1", 1500, 0.42f, false, 0, 0},
    {"trucks/truck_2", "Truck2", 2000, 0.45f, false, 0, 0},
    {"trucks/truck_3", "Truck3", 2500, 0.5f, true, 0, 0},
    {"trucks/truck_4", "Truck4", 2800, 0.5f, true, 2, 900},
    {"trucks/truck_5", "Truck5", 3000, 0.52f, true, 4, 1200},
};

// A wheel collider and its model agree: the model sits on the collider's axle line and its
// tyre is as big as the collider's wheel. A variant that moves or resizes one but not the
// other shows here.
void ExpectWheelsMatchModels(const Transform& group, const Transform& owner, float radius,
                             const char* prefab) {
    // Every direct child of the group must be a wheel. An empty group would pass without a single
    // check, which is why the caller compares the child counts first. A failed ASSERT leaves only
    // this function, and the caller carries on.
    for (int i = 0; i < group.ChildCount(); ++i) {
        const Transform* child = group.GetChild(i);
        auto* wheel = child->gameObject->GetComponent<WheelCollider>();
        ASSERT_NE(wheel, nullptr) << prefab << " " << child->gameObject->Path();
        EXPECT_FLOAT_EQ(wheel->radius, radius) << prefab << " " << child->gameObject->Path();
        const Transform* model = wheel->wheelModel.Get();
        ASSERT_NE(model, nullptr) << prefab << " " << child->gameObject->Path();
        // Its own wheel, not the base's or another truck's: named alike, under the same owner.
        const std::string suffix = child->gameObject->Name().substr(sizeof("WheelCollider") - 1);
        // The sizeof counts the closing null, so less one it is 13, the length of the prefix.
        // WheelCollider_ML thus leaves _ML and calls for a model named Wheel_ML.
        EXPECT_EQ(model->gameObject->Name(), "Wheel" + suffix) << prefab;
        // Two levels up from a model, past its group, stands the truck or trailer. Names repeat
        // across trucks in the same scene, so only this pointer shows that the link stayed within
        // one truck.
        EXPECT_EQ(model->Parent()->Parent(), &owner) << prefab << " " << model->gameObject->Path();
        // These are local positions under two different parents, so they can be compared only
        // while the collider group and the model group share the same pose under their owner.
        // Height is left out of the comparison.
        const glm::vec3 axle = child->LocalPosition(), hub = model->LocalPosition();
        EXPECT_NEAR(axle.x, hub.x, 1e-6f) << prefab << " " << model->gameObject->Path();
        EXPECT_NEAR(axle.z, hub.z, 1e-6f) << prefab << " " << model->gameObject->Path();
        const Transform* tyre = model->Find("Tyre");
        ASSERT_NE(tyre, nullptr) << prefab;
        // The size is a diameter: a wheel of radius 0.42 needs a tyre 0.84 across.
        EXPECT_NEAR(tyre->gameObject->GetComponent<engine::MeshRenderer>()->size.x, 2 * radius,
                    1e-6f)
            << prefab << " " << tyre->gameObject->Path();
    }
}

TEST(TruckVariants, EachIsTheBaseTruckWithItsOwnSizes) {
    engine::Engine engine;
    engine.scenes.CreateScene("yard");
    engine::LogCapture log;
    GameObject* base = engine::SceneBuilder::InstantiatePrefab(engine, "trucks/truck_base");
    ASSERT_NE(base, nullptr);
    // The base truck's mass and cab position are read from the built prefab rather than written
    // down here, so the comparisons below follow the base file when it changes.
    const float baseMass = base->GetComponent<engine::Rigidbody>()->mass;
    const glm::vec3 baseCab = base->transform->Find("Cab")->LocalPosition();

    for (const VariantCase& c : kVariants) {
        SCOPED_TRACE(c.prefab);
        engine::Json file;
        std::string error;
        // The raw file is read because a finished truck does not show whether it was built on the
        // base or copied from it. A file without the prefab key falls back to the default and
        // fails the comparison.
        ASSERT_TRUE(engine::ReadJsonFile(engine.AssetsDir() + "/prefabs/" + c.prefab + ".json",
                                         file, &error))
            << error;
        EXPECT_EQ(file["root"].value("prefab", ""), "trucks/truck_base")
            << "a truck is a variant of the base truck, not a copy of it";

        GameObject* truck = engine::SceneBuilder::InstantiatePrefab(engine, c.prefab);
        ASSERT_NE(truck, nullptr);
        EXPECT_EQ(truck->Name(), c.name);
        EXPECT_EQ(truck->tag, "Player");
        auto* body = truck->GetComponent<engine::Rigidbody>();
        EXPECT_FLOAT_EQ(body->mass, c.mass);
        // Truck 3 is the base truck's own size; the others change it.
        EXPECT_EQ(c.mass == baseMass, std::string(c.prefab) == "trucks/truck_3");
        // Exact comparison works because truck_3 takes over the base value unchanged. For the
        // other trucks at least one coordinate of the cab must differ.
        EXPECT_EQ(truck->transform->Find("Cab")->LocalPosition() == baseCab,
                  std::string(c.prefab) == "trucks/truck_3");

        const Transform* colliders = truck->transform->Find("WheelColliders");
        const Transform* models = truck->transform->Find("WheelModels");
        ASSERT_NE(colliders, nullptr);
        ASSERT_NE(models, nullptr);
        // Two wheels to an axle: three axles give 6, two give 4.
        const int wheels = c.middleAxle ? 6 : 4;
        EXPECT_EQ(colliders->ChildCount(), wheels);
        EXPECT_EQ(models->ChildCount(), wheels);
        // One collider from the left and one model from the right stand for the whole middle axle,
        // while the counts above cover the rest.
        EXPECT_EQ(truck->transform->Find("WheelColliders/WheelCollider_ML") != nullptr,
                  c.middleAxle);
        EXPECT_EQ(truck->transform->Find("WheelModels/Wheel_MR") != nullptr, c.middleAxle);
        ExpectWheelsMatchModels(*colliders, *truck->transform, c.wheelRadius, c.prefab);
        EXPECT_EQ(truck->GetComponent<engine::VehicleController>()->Wheels().size(),
                  static_cast<size_t>(wheels))
            << "the controller drives its own wheels, not the trailer's";

        const Transform* trailer = truck->transform->Find("Trailer");
        // Presence is checked against the table before the early continue, so a truck that lost
        // its trailer fails here instead of skipping the trailer checks.
        ASSERT_EQ(trailer != nullptr, c.trailerWheels > 0);
        if (trailer == nullptr)
            continue;
        EXPECT_FLOAT_EQ(trailer->gameObject->GetComponent<engine::Rigidbody>()->mass,
                        c.trailerMass);
        auto* hitch = trailer->gameObject->GetComponent<engine::BallJoint>();
        ASSERT_NE(hitch, nullptr);
        // The base and the earlier trucks are still in the scene, so a link resolved to the wrong
        // one would be non-null and yet wrong. Only the pointer comparison catches that.
        EXPECT_EQ(hitch->connectedBody.Get(), body) << "hitched to its own truck";
        const Transform* trailerColliders = trailer->Find("TrailerWheelColliders");
        ASSERT_NE(trailerColliders, nullptr);
        EXPECT_EQ(trailerColliders->ChildCount(), c.trailerWheels);
        EXPECT_EQ(trailer->Find("TrailerWheelModels")->ChildCount(), c.trailerWheels);
        // The trailer is passed as owner here, since its wheel models hang under it and not
        // directly under the truck.
        ExpectWheelsMatchModels(*trailerColliders, *trailer, c.wheelRadius, c.prefab);
    }
    EXPECT_FALSE(log.ContainsError(""));
}

}  // namespace
