// The securing phase on the game's real pieces: a yard with truck 3 (3 rope ends on the left,
// 2 on the right), the crate on its bed set down as the crane leaves it, a main camera that
// follows the truck's side cameras, and the effects, sounds and haptics the rope ends use. A
// test plays it through the engine's own pointer input: fingers press a rope end's collider
// through the world picker, drag it and let go over an anchor's circle or elsewhere.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/crane/hook.h"
#include "game/crane/pickable_model.h"
#include "game/crane/pickable_object.h"
#include "game/crane/rope.h"
#include "support/player.h"
#include "tests/game/truck/truck_fixture.h"

namespace securingtest {

inline constexpr const char* kTruck = "Truck";
inline constexpr const char* kLeftEnds = "Truck/Bed/Securing/RopeHooks/Left/";
inline constexpr const char* kRightEnds = "Truck/Bed/Securing/RopeHooks/Right/";
// The crate's anchors once it is on the truck: the body has left the item for the holder.
inline constexpr const char* kLeftAnchors = "Truck/Bed/CargoHolder/Body/RopeHooksPlacerLeft/";
inline constexpr const char* kRightAnchors = "Truck/Bed/CargoHolder/Body/RopeHooksPlacerRight/";

// The yard of the truck tests, with the ground tagged "Ground", a main camera, the crate on
// the bed and the rope-attach effect.
inline nlohmann::json SecuringYard(const trucktest::Yard& yard) {
    nlohmann::json scene = trucktest::YardScene(yard);
    nlohmann::json& objects = scene["objects"];
    for (nlohmann::json& object : objects) {
        if (object["name"] == "Ground") {
            object["tag"] = "Ground";
            object["layer"] = 10;
        }
        if (object["name"] == "Effects") {
            object["components"][0]["particleContainer"].push_back(
                {{"name", "RopeConnect"}, {"particle", "rope_connect"}});
            object["children"].push_back(
                {{"id", "rope_connect"}, {"name", "RopeConnectEffect"}, {"active", false}});
        }
        if (object["name"] == "Truck") {
            object["overrides"] = {
                {"Bed/CargoHolder",
                 {{"children",
                   {{{"prefab", "cargo/crate"}, {"id", "cargo"}, {"name", "Crate"}}}}}}};
        }
    }
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", {-9, 7, -1}},
                       {"components",
                        {{{"type", "Camera"}, {"fieldOfView", 50}},
                         {{"type", "CameraBrain"}, {"blendTime", 0}}}}});
    return scene;
}

class SecuringTest : public trucktest::TruckTest {
  public:
    game::PickableObject* cargo = nullptr;

    // Loads the yard, sets the truck up for loading, sets the crate down on the bed and
    // starts securing on the left side, the camera settled on it.
    bool Secure(const trucktest::Yard& yard = {}) {
        WriteScene("yard", SecuringYard(yard).dump());
        WriteGameData(gameData);
        std::string error;
        EXPECT_TRUE(game::StartGame(*run, &error)) << error;
        std::string refused;
        run->scenes.onLoadRefused = [&](const std::string&, const std::string& reason) {
            refused = reason;
        };
        run->scenes.LoadScene("yard");
        run->Step();
        EXPECT_EQ(refused, "");
        truck = run->FindObjectOfType<game::TruckScript>();
        cargo = run->FindObjectOfType<game::PickableObject>();
        if (truck == nullptr || cargo == nullptr) {
            ADD_FAILURE() << "the yard holds no truck or no crate";
            return false;
        }
        truck->InitTruck();
        cargo->StartRopeModuleDirect();
        run->RunSeconds(1.2f);  // the crate settles and freezes on the bed
        truck->EnableTruckSecuringPart(cargo);
        run->RunSeconds(2);  // the side camera's damping settles
        return true;
    }

    game::Rope* End(const std::string& path) {
        engine::GameObject* object = run->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? object->GetComponent<game::Rope>() : nullptr;
    }
    game::Hook* Anchor(const std::string& path) {
        engine::GameObject* object = run->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? object->GetComponent<game::Hook>() : nullptr;
    }
    static std::string CircleOf(const std::string& anchor) { return anchor + "/Circle/Ring"; }

    // Where the anchor's circle is on screen.
    glm::vec2 CirclePoint(const std::string& anchor) {
        const game::Hook* hook = Anchor(anchor);
        const glm::vec3 at =
            engine::Camera::Main(*run)->WorldToScreenPoint(hook->hookModel->Position());
        return {at.x, at.y};
    }

    // Drags the rope end at END onto the circle of ANCHOR, lets go and waits out the snap.
    bool DragOnto(const std::string& end, const std::string& anchor, int pointer = 0) {
        cqtest::Player player(*run, pointer);
        const bool done = player.Drag(end, CirclePoint(anchor));
        run->RunSeconds(0.3f);
        return done;
    }
    // Drags the rope end at END to the screen point TO, lets go and waits out the move.
    bool DragTo(const std::string& end, glm::vec2 to) {
        cqtest::Player player(*run);
        const bool done = player.Drag(end, to);
        run->RunSeconds(0.3f);
        return done;
    }

    // Where a finger touches the rope end at END (after checking it is what it touches).
    glm::vec2 TouchPoint(const std::string& end) {
        glm::vec2 point{0};
        cqtest::Player(*run).ScreenPointOf(end, &point);
        return point;
    }

    // Two fingers at once: pointer 0 drags A to A_TO while pointer 1 drags B to B_TO, both
    // let go in the same frame; then the snaps are waited out.
    void TwoFingers(const std::string& a, glm::vec2 aTo, const std::string& b, glm::vec2 bTo,
                    int frames = 10) {
        const glm::vec2 aFrom = TouchPoint(a), bFrom = TouchPoint(b);
        run->input.QueuePointerDown(0, aFrom);
        run->input.QueuePointerDown(1, bFrom);
        run->Step();
        for (int i = 1; i <= frames; ++i) {
            const float t = float(i) / float(frames);
            run->input.QueuePointerMove(0, aFrom + (aTo - aFrom) * t);
            run->input.QueuePointerMove(1, bFrom + (bTo - bFrom) * t);
            run->Step();
        }
        run->input.QueuePointerUp(0, aTo);
        run->input.QueuePointerUp(1, bTo);
        run->Step();
        run->RunSeconds(0.3f);
    }

    int Attached() const {
        int count = 0;
        for (const engine::Ref<game::Rope>& end : truck->allRopeHooks)
            count += end && end->isAttached ? 1 : 0;
        return count;
    }
};

}  // namespace securingtest
